// Decoding picker.wexen.toml into FavoritesConfig: strict (a key outside the
// schema, a key given twice or a value of the wrong type fails the whole
// file), with messages that show where in the file the problem is.
#include "picker/favorites.h"

#include "third_party/tomlplusplus/toml_parser.h"

#include <algorithm>
#include <array>
#include <limits>
#include <sstream>

namespace wexen::picker {
namespace {

// A name's position here is its index: decode_favorite_value switches on it, and the array form of
// a favorite lists its values in this order. Adding or moving a name means changing the switch as
// well. For example "args" is at 3, and case 3 fills favorite.args.
constexpr std::array<std::string_view, 9> kFavoriteKeys = {
    "name", "description", "program", "args", "working_directory", "tags", "platforms", "exit_behavior",
    "wait_for_key_on"};

// A decoding failure and where it happened.
struct DecodeFailure {
    std::string message;
    // Line and column count from 1. A default position tests false, which makes positioned_message
    // return the message without an excerpt.
    toml::source_position position;
};

template <class T>
using Decoded = std::expected<T, DecodeFailure>;

// Keeps just the start of the region, so the caret lands under the first character of the key or
// value.
std::unexpected<DecodeFailure> failure(std::string message, const toml::source_region& where) {
    return std::unexpected(DecodeFailure{std::move(message), where.begin});
}

// Scalars are shown with their content, arrays and tables by kind alone. The tests cover the other
// TOML value types, so what reaches the end is a date, a time or both together.
std::string describe(const toml::node& node) {
    if (auto s = node.as_string())
        return "string \"" + s->get() + "\"";
    if (auto i = node.as_integer())
        return "integer `" + std::to_string(i->get()) + "`";
    if (auto f = node.as_floating_point()) {
        // The stream's default precision is six significant digits: 3.14159265 is shown as
        // 3.14159, and 2.0 as 2.
        std::ostringstream out;
        out << *f;
        return "floating point `" + out.str() + "`";
    }
    if (auto b = node.as_boolean())
        return std::string("boolean `") + (b->get() ? "true" : "false") + "`";
    if (node.is_array())
        return "array";
    if (node.is_table())
        return "table";
    return "date or time";
}

std::unexpected<DecodeFailure> invalid_type(const toml::node& node, std::string_view expected) {
    return failure("invalid type: " + describe(node) + ", expected " + std::string(expected), node.source());
}

Decoded<std::string> decode_string(const toml::node& node) {
    if (auto s = node.as_string())
        return s->get();
    return invalid_type(node, "a string");
}

Decoded<std::vector<std::string>> decode_strings(const toml::node& node) {
    const toml::array* array = node.as_array();
    if (array == nullptr)
        return invalid_type(node, "a sequence");
    std::vector<std::string> values;
    // The first element that is not a string ends the decoding, and the error carries that
    // element's position, not the array's. An empty array gives an empty vector.
    for (const toml::node& element : *array) {
        auto value = decode_string(element);
        if (!value)
            return std::unexpected(value.error());
        values.push_back(std::move(*value));
    }
    return values;
}

Decoded<PaneExitBehavior> decode_exit_behavior(const toml::node& node) {
    constexpr std::string_view kExpected = "one of `close`, `wait-for-key`";
    // The words are matched exactly, including case. A value that is no string and a string that
    // is no known word get different messages.
    const auto* word = node.as_string();
    if (word == nullptr)
        return invalid_type(node, kExpected);
    if (word->get() == "close")
        return PaneExitBehavior::Close;
    if (word->get() == "wait-for-key")
        return PaneExitBehavior::WaitForKey;
    return failure("unknown variant `" + word->get() + "`, expected " + std::string(kExpected), node.source());
}

// A preset word first, then a list of exit codes; when neither fits, one
// message without the reasons of the two attempts.
Decoded<WaitForKeyCondition> decode_wait_for_key_on(const toml::node& node) {
    // A string that matches none of the three words leaves this branch and reaches the shared
    // message at the end.
    if (const auto* word = node.as_string()) {
        if (word->get() == "always")
            return WaitForKeyPreset::Always;
        if (word->get() == "failure")
            return WaitForKeyPreset::Failure;
        if (word->get() == "success")
            return WaitForKeyPreset::Success;
    } else if (const auto* array = node.as_array()) {
        std::vector<std::uint32_t> codes;
        bool all_codes = true;
        for (const toml::node& element : *array) {
            const auto* code = element.as_integer();
            // TOML integers are signed 64-bit, so the range is tested before the narrowing cast:
            // 4294967295 is accepted, 4294967296 and -1 are not.
            if (code == nullptr || code->get() < 0 || code->get() > std::numeric_limits<std::uint32_t>::max()) {
                all_codes = false;
                break;
            }
            codes.push_back(static_cast<std::uint32_t>(code->get()));
        }
        // An empty array never clears the flag and is accepted as an empty list of codes.
        if (all_codes)
            return codes;
    }
    return failure("data did not match any variant of untagged enum WaitForKeyCondition", node.source());
}

// Decodes the value of schema key `index` into `favorite`.
Decoded<void> decode_favorite_value(Favorite& favorite, std::size_t index, const toml::node& value) {
    // The decoders return different types. This lambda reduces each to Decoded<void> and moves the
    // value into its field only on success, so a failed decode leaves the field as it was.
    auto assign = [](auto& target, auto decoded) -> Decoded<void> {
        if (!decoded)
            return std::unexpected(decoded.error());
        target = std::move(*decoded);
        return {};
    };
    switch (index) {
    case 0: return assign(favorite.name, decode_string(value));
    case 1: return assign(favorite.description, decode_string(value));
    case 2: return assign(favorite.program, decode_string(value));
    case 3: return assign(favorite.args, decode_strings(value));
    case 4: return assign(favorite.working_directory, decode_string(value));
    case 5: return assign(favorite.tags, decode_strings(value));
    case 6: return assign(favorite.platforms, decode_strings(value));
    case 7: return assign(favorite.exit_behavior, decode_exit_behavior(value));
    // Both callers pass an index below kFavoriteKeys.size(), so this case stands for 8, the last
    // key.
    default: return assign(favorite.wait_for_key_on, decode_wait_for_key_on(value));
    }
}

// Built from kFavoriteKeys, so the message follows the array when a key is added.
std::string expected_keys_text() {
    std::string text = "one of ";
    for (std::size_t i = 0; i < kFavoriteKeys.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += '`';
        text += kFavoriteKeys[i];
        text += '`';
    }
    return text;
}

// Starting from default_favorite() means that a key missing from the table, or a position past the
// end of a short array, keeps its default. The array ["Shell", "Opens a shell"] sets name and
// description and nothing else.
Decoded<Favorite> decode_favorite(const toml::node& node) {
    Favorite favorite = default_favorite();
    if (const toml::table* table = node.as_table()) {
        // A toml::table iterates in key order, not file order. With two bad entries in one
        // favorite, the one whose key sorts first is reported: a wrong "args" before a wrong
        // "name".
        for (const auto& [key, value] : *table) {
            auto known = std::find(kFavoriteKeys.begin(), kFavoriteKeys.end(), key.str());
            if (known == kFavoriteKeys.end())
                return failure("unknown field `" + std::string(key.str()) + "`, expected " + expected_keys_text(),
                               key.source());
            // The distance from the start of kFavoriteKeys is the index that the switch expects.
            auto decoded = decode_favorite_value(favorite, static_cast<std::size_t>(known - kFavoriteKeys.begin()), value);
            if (!decoded)
                return std::unexpected(decoded.error());
        }
        return favorite;
    }
    if (const toml::array* array = node.as_array()) {
        // The array form: the values in schema order; later elements are ignored.
        for (std::size_t i = 0; i < array->size() && i < kFavoriteKeys.size(); ++i) {
            auto decoded = decode_favorite_value(favorite, i, *array->get(i));
            if (!decoded)
                return std::unexpected(decoded.error());
        }
        return favorite;
    }
    return invalid_type(node, "struct Favorite");
}

Decoded<FavoritesConfig> decode_config(const toml::table& root) {
    FavoritesConfig config;
    // Neither key is required; a missing one leaves the value FavoritesConfig starts with.
    // Iteration is in key order, so a bad favorite is reported ahead of a bad version even if
    // version stands first in the file.
    for (const auto& [key, value] : root) {
        if (key.str() == "version") {
            const auto* number = value.as_integer();
            if (number == nullptr)
                return invalid_type(value, "u16");
            // Tested on the 64-bit value, because the cast below would wrap 65536 to 0. The limits
            // 0 and 65535 both pass.
            if (number->get() < 0 || number->get() > std::numeric_limits<std::uint16_t>::max())
                return failure("invalid value: integer `" + std::to_string(number->get()) + "`, expected u16",
                               value.source());
            config.version = static_cast<std::uint16_t>(number->get());
        } else if (key.str() == "favorites") {
            const toml::array* array = value.as_array();
            if (array == nullptr)
                return invalid_type(value, "a sequence");
            for (const toml::node& element : *array) {
                auto favorite = decode_favorite(element);
                if (!favorite)
                    return std::unexpected(favorite.error());
                config.favorites.push_back(std::move(*favorite));
            }
        } else {
            return failure("unknown field `" + std::string(key.str()) + "`, expected `version` or `favorites`",
                           key.source());
        }
    }
    return config;
}

// The message with its position and the offending line of the file:
//   TOML parse error at line 2, column 8
//     |
//   2 | name = 5
//     |        ^
//   invalid type: integer `5`, expected a string
std::string positioned_message(std::string_view text, const toml::source_position& position,
                               std::string_view message) {
    if (!position)
        return std::string(message);
    std::size_t line_start = 0;
    for (toml::source_index line = 1; line < position.line && line_start != std::string_view::npos; ++line) {
        line_start = text.find('\n', line_start);
        if (line_start != std::string_view::npos)
            ++line_start;
    }
    std::string_view line_text;
    // line_start equals text.size() when the position lies just after a final newline. substr
    // allows that offset and gives an empty line.
    if (line_start != std::string_view::npos && line_start <= text.size()) {
        line_text = text.substr(line_start);
        line_text = line_text.substr(0, line_text.find('\n'));
        // With CRLF line ends the carriage return is still attached here and would end up inside
        // the message.
        if (line_text.ends_with('\r'))
            line_text.remove_suffix(1);
    }
    std::string number = std::to_string(position.line);
    std::string gutter(number.size(), ' ');
    // Column 8 gives seven spaces, which puts the caret under the eighth column.
    std::string caret(position.column > 0 ? position.column - 1 : 0, ' ');
    return "TOML parse error at line " + number + ", column " + std::to_string(position.column) + "\n" + gutter +
           " |\n" + number + " | " + std::string(line_text) + "\n" + gutter + " | " + caret + "^\n" +
           std::string(message);
}

} // namespace

// Works in two stages that report in the same layout: toml++ checks the syntax, including repeated
// keys, and throws; decode_config then checks the schema and returns its failure. Empty text
// parses to an empty table and so gives a default config.
Result<FavoritesConfig> parse_favorites_config(std::string_view text) {
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        return fail(positioned_message(text, error.source().begin, error.description()));
    }
    auto config = decode_config(root);
    if (!config)
        return fail(positioned_message(text, config.error().position, config.error().message));
    return std::move(*config);
}

} // namespace wexen::picker
