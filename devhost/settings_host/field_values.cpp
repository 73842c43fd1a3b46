/*
 * Converts settings between the TOML node of the document, the input text and items shown for
 * editing, and the value to store. ReadField copies the schema's descriptive data into a
 * FieldState, then fills in the input by control type, leaving the plain types to ReadScalar.
 * ParseSubmitted goes the other way, and Store writes its result or erases the key. Both
 * directions share checks such as CheckText and CheckArguments and refuse through Refuse, which
 * throws HostError. Control types are strings compared in if chains: ParseSubmitted refuses an
 * unknown type, while ReadScalar reads it as a plain string.
 */
#include "devhost/settings_host/field_values.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace wexen::devhost {
namespace {

// The largest unsigned 32-bit number. It does not fit a 32-bit int, so exit codes are held as
// std::int64_t.
constexpr std::int64_t kMaxExitCode = 4294967295LL;
// Compared exactly, so a capitalised Windows is refused on submission.
const std::vector<std::string> kPlatforms = {"windows", "linux", "macos"};
const std::vector<std::string> kWaitPresets = {"always", "failure", "success"};

// Puts the setting's id in front of the rule, so the rule text has to continue a sentence. The
// noreturn mark matters to the callers: they dereference pointers and optionals right after a
// failed check, and ParseSubmitted ends with this call instead of a return.
[[noreturn]] void Refuse(const SettingSchema& schema, const std::string& rule) {
    throw HostError(schema.Id() + " " + rule);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string RangeText(const NumericLimits& range) {
    return FormatNumber(range.minimum) + " to " + FormatNumber(range.maximum);
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : ", ") + word;
    return text;
}

bool Contains(const std::vector<std::string>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Invariant-culture number reading: an optional sign, no blanks.
std::string_view WithoutPlus(std::string_view text) {
    // std::from_chars refuses a leading plus, so one is dropped here. Looking at the next
    // character keeps +-5 and ++5 whole, and from_chars then refuses them; without that test +-5
    // would read as -5. A lone plus stays too and fails the same way.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = WithoutPlus(text);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use: for 12.0 it reads 12 and
    // leaves end at the dot. Comparing end with the end of the text turns such a partial read into
    // a refusal. A number too large for 64 bits sets error instead.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    text = WithoutPlus(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads the words nan and inf. They have to stop here, because NaN compares
    // false with both limits and would pass a range check made of two comparisons. 1.4e1 gives 14,
    // while 0,75 stops at the comma and is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Accepts digits alone, so the signs that ParseInteger would allow are refused before it runs.
// Leading zeros pass: 007 gives 7.
std::optional<std::int64_t> ParseExitCode(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    auto value = ParseInteger(text);
    // A digit string too long for 64 bits comes back from ParseInteger as nullopt; one such as
    // 4294967296 parses and is stopped by the limit.
    if (!value || *value > kMaxExitCode) return std::nullopt;
    return value;
}

// True for empty text as well, since all_of holds on an empty range; the NotBlank rule relies on
// that.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Splits the text at each plus, then requires the last token to be a key and the tokens before it
// to be modifiers. For ctrl+shift+p the tokens are ctrl, shift and p.
bool IsKeybinding(std::string_view text) {
    // std::less<> lets the set be searched with a string_view without building a std::string for
    // each token.
    static const std::set<std::string, std::less<>> modifiers = {"ctrl", "shift", "alt", "super"};
    if (text.empty()) return false;
    std::size_t start = 0;
    std::vector<std::string_view> tokens;
    while (true) {
        auto plus = text.find('+', start);
        tokens.push_back(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
        // The piece after the last plus is pushed before the loop ends, even when it is empty. So
        // ctrl+ gives ctrl and an empty token, which is refused below.
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        auto token = tokens[i];
        if (token.empty()) return false;
        if (!std::all_of(token.begin(), token.end(),
                         [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }))
            return false;
        bool isModifier = modifiers.contains(token);
        // One comparison covers both mistakes. In p+ctrl the first token is no modifier although
        // another follows; in a bare ctrl the last token is a modifier and no key is left.
        if (isModifier != (i + 1 < tokens.size())) return false;
    }
    return true;
}

// Applies the byte limit first and then the schema's text rule. The limit counts UTF-8 bytes, not
// characters, so an accented letter can use two of them.
void CheckText(const SettingSchema& schema, std::string_view text) {
    if (schema.maximumBytes && text.size() > *schema.maximumBytes)
        Refuse(schema, "must be at most " + std::to_string(*schema.maximumBytes) + " UTF-8 bytes long.");
    switch (schema.rule) {
    case TextRule::Any: break;
    case TextRule::NotBlank:
        if (IsBlank(text)) Refuse(schema, "must not be empty.");
        break;
    case TextRule::Keybinding:
        if (!IsKeybinding(text))
            Refuse(schema, "must be modifiers and a key joined by +, such as ctrl+shift+p; got " + Quoted(text) + ".");
        break;
    }
}

void CheckListSize(const SettingSchema& schema, std::size_t count, std::string_view what) {
    if (schema.maximumItems && count > static_cast<std::size_t>(*schema.maximumItems))
        Refuse(schema, "holds more than " + std::to_string(*schema.maximumItems) + " " + std::string(what) + ".");
}

void CheckArguments(const SettingSchema& schema, const std::vector<std::string>& items) {
    CheckListSize(schema, items.size(), "items");
    // The item's own limit wins, then the field's byte limit applies to each item, and without
    // either the limit is the largest size_t, which no item exceeds.
    std::size_t limit = schema.maximumItemBytes.value_or(schema.maximumBytes.value_or(std::numeric_limits<std::size_t>::max()));
    for (const auto& item : items)
        if (item.size() > limit) Refuse(schema, "has an item longer than " + std::to_string(limit) + " UTF-8 bytes.");
}

void CheckPlatforms(const SettingSchema& schema, const std::vector<std::string>& names) {
    std::set<std::string> seen;
    for (const auto& name : names) {
        if (!Contains(kPlatforms, name))
            Refuse(schema, "lists the unknown platform " + Quoted(name) + "; use windows, linux or macos.");
        // insert reports false in second when the name is already in the set, so one call both
        // tests and records it.
        if (!seen.insert(name).second) Refuse(schema, "lists the platform " + name + " twice.");
    }
}

// Turns codes sent as text into TOML integers in the order given, so the file holds numbers and
// not strings.
toml::array ExitCodeArray(const SettingSchema& schema, const std::vector<std::string>& codes) {
    CheckListSize(schema, codes.size(), "exit codes");
    toml::array array;
    std::set<std::int64_t> seen;
    for (const auto& text : codes) {
        auto code = ParseExitCode(text);
        if (!code) Refuse(schema, "needs whole numbers from 0 to 4294967295 as exit codes; got " + Quoted(text) + ".");
        // Duplicates are found by value, not by spelling: 7 and 007 both parse to 7, so the second
        // one is refused.
        if (!seen.insert(*code).second) Refuse(schema, "lists the exit code " + text + " twice.");
        array.push_back(*code);
    }
    return array;
}

// Copies a TOML array of strings. A single element of another type refuses the whole list, so no
// partial list is returned.
std::vector<std::string> StringItems(const SettingSchema& schema, const toml::node& node, std::string_view what) {
    const auto* array = node.as_array();
    if (!array) Refuse(schema, "must be a list of " + std::string(what) + ".");
    std::vector<std::string> items;
    for (const auto& element : *array) {
        const auto* text = element.as_string();
        if (!text) Refuse(schema, "must be a list of " + std::string(what) + ".");
        items.push_back(text->get());
    }
    return items;
}

// Writes compact JSON, such as ["windows","linux"], which ParseSubmitted can parse again. The
// replace handler substitutes invalid UTF-8, where the default handler would throw a JSON
// exception instead of a HostError.
std::string PlatformsInput(const std::vector<std::string>& names) {
    return nlohmann::json(names).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

FieldState Skeleton(const SettingSchema& schema) {
    FieldState field;
    field.section = schema.section;
    field.key = schema.key;
    field.type = schema.type;
    field.help = schema.help;
    // Options are copied for the choice type alone. For platforms ReadField later puts the current
    // selection into the same member.
    if (schema.type == "choice") field.choices = schema.choices;
    field.range = schema.range;
    field.maximumItems = schema.maximumItems;
    return field;
}

// Fills field.input from a value that is present. The integer and float branches dereference
// schema.range, so a schema of those types must have one.
void ReadScalar(const SettingSchema& schema, const toml::node& node, FieldState& field) {
    const auto& type = schema.type;
    if (type == "boolean") {
        const auto* value = node.as_boolean();
        if (!value) Refuse(schema, "must be true or false.");
        field.input = value->get() ? "true" : "false";
    } else if (type == "integer") {
        const auto* value = node.as_integer();
        if (!value || value->get() < schema.range->minimum || value->get() > schema.range->maximum)
            Refuse(schema, "must be a whole number from " + RangeText(*schema.range) + ".");
        field.input = FormatNumber(value->get());
    } else if (type == "float") {
        auto value = node.value<double>();  // integers read as floats too
        // TOML itself has nan and inf as float values, so a file can hold them. NaN would pass
        // both range comparisons, hence the separate test.
        if (!value || !std::isfinite(*value) || *value < schema.range->minimum || *value > schema.range->maximum)
            Refuse(schema, "must be a number from " + RangeText(*schema.range) + ".");
        field.input = FormatNumber(*value);
    } else {
        const auto* value = node.as_string();
        if (!value) Refuse(schema, "must be a string.");
        const std::string& text = value->get();
        if (type == "choice" && !Contains(schema.choices, text))
            Refuse(schema, "must be one of: " + Joined(schema.choices) + "; got " + Quoted(text) + ".");
        // An empty colour is let through, matching ParseSubmitted, where empty input means that
        // the key is removed.
        if (type == "color" && !text.empty() && !IsColorText(text))
            Refuse(schema, "must be a color like #1E1E2E; got " + Quoted(text) + ".");
        if (type == "text" || type == "optional-text") CheckText(schema, text);
        field.input = text;
    }
}

} // namespace

std::string FormatNumber(double value) {
    char buffer[64];
    // to_chars adds no terminating zero, so the string is cut at result.ptr. The shortest form of
    // a double needs at most 24 characters. It also picks the shorter notation: 1.0 becomes 1 and
    // 100000.0 becomes 1e+05.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatNumber(std::int64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool IsColorText(std::string_view text) {
    // The size test comes first and makes the index and the begin() + 1 below valid, also for
    // empty text.
    return text.size() == 7 && text[0] == '#' &&
           std::all_of(text.begin() + 1, text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

FieldState ReadField(const SettingSchema& schema, const toml::node* value) {
    FieldState field = Skeleton(schema);
    const auto& type = schema.type;
    if (type == "arguments") {
        field.input = "";
        // Defaults go through CheckArguments too, so a schema whose default items break its own
        // limits is refused here.
        field.items = value ? StringItems(schema, *value, "strings") : schema.defaultItems;
        CheckArguments(schema, *field.items);
    } else if (type == "platforms") {
        // Names are not compared with kPlatforms when read. A file that lists bsd still shows it,
        // and the refusal comes when the list is submitted.
        auto names = value ? StringItems(schema, *value, "platform names") : schema.defaultItems;
        field.choices = names;
        field.input = PlatformsInput(names);
    } else if (type == "wait-condition") {
        // An empty list, not an absent one, goes with presets and defaults; only the array form
        // adds codes to it.
        field.items = std::vector<std::string>{};
        if (!value) {
            field.input = schema.defaultInput;
        } else if (const auto* preset = value->as_string()) {
            if (!Contains(kWaitPresets, preset->get()))
                Refuse(schema, "must be always, failure, success or a list of exit codes; got " + Quoted(preset->get()) + ".");
            field.input = preset->get();
        } else if (const auto* codes = value->as_array()) {
            // The brackets only mark the list form. The codes travel in items as text, so the
            // array [3, 4] becomes input [] with items 3 and 4.
            field.input = "[]";
            for (const auto& element : *codes) {
                auto code = element.value<std::int64_t>();
                // is_integer is tested before code is dereferenced, because the conversion yields
                // no value for an element such as a string.
                if (!element.is_integer() || *code < 0 || *code > kMaxExitCode)
                    Refuse(schema, "needs whole numbers from 0 to 4294967295 as exit codes.");
                field.items->push_back(FormatNumber(*code));
            }
            CheckListSize(schema, field.items->size(), "exit codes");
        } else {
            Refuse(schema, "must be always, failure, success or a list of exit codes.");
        }
    } else if (value) {
        ReadScalar(schema, *value, field);
    } else {
        field.input = schema.defaultInput;
    }
    return field;
}

StoredValue ParseSubmitted(const SettingSchema& schema, const SubmittedField& submitted) {
    const auto& type = schema.type;
    const std::string& input = submitted.input;
    if (type == "text" || type == "optional-text") {
        // The rule runs before the empty test. An optional text can therefore be cleared only if
        // its rule accepts the empty string; NotBlank and Keybinding do not.
        CheckText(schema, input);
        if (type == "optional-text" && input.empty()) return std::monostate{};
        return input;
    }
    if (type == "boolean") {
        if (input != "true" && input != "false") Refuse(schema, "must be true or false; got " + Quoted(input) + ".");
        return input == "true";
    }
    if (type == "choice") {
        if (!Contains(schema.choices, input))
            Refuse(schema, "must be one of: " + Joined(schema.choices) + "; got " + Quoted(input) + ".");
        return input;
    }
    if (type == "integer") {
        auto value = ParseInteger(input);
        if (!value || *value < schema.range->minimum || *value > schema.range->maximum)
            Refuse(schema, "must be a whole number from " + RangeText(*schema.range) + "; got " + Quoted(input) + ".");
        // The number is stored, not the text, so +50 and 050 both end up as 50.
        return *value;
    }
    if (type == "float") {
        auto value = ParseDouble(input);
        if (!value || *value < schema.range->minimum || *value > schema.range->maximum)
            Refuse(schema, "must be a number from " + RangeText(*schema.range) + "; got " + Quoted(input) + ".");
        return *value;
    }
    if (type == "color") {
        if (input.empty()) return std::monostate{};
        if (!IsColorText(input)) Refuse(schema, "must be a color like #1E1E2E; got " + Quoted(input) + ".");
        std::string upper = input;
        // Lower-case hex letters lie 32 above their capitals in ASCII, so #a1b2c3 is stored as
        // #A1B2C3. Digits and the # stay as they are.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return c >= 'a' && c <= 'f' ? c - 32 : c; });
        return upper;
    }
    if (type == "arguments") {
        // An absent list differs from an empty one: an empty list is a valid value and stores an
        // empty array.
        if (!submitted.items) Refuse(schema, "was sent without its list items.");
        CheckArguments(schema, *submitted.items);
        toml::array array;
        for (const auto& item : *submitted.items) array.push_back(item);
        return array;
    }
    if (type == "platforms") {
        std::vector<std::string> names;
        // The last argument turns exceptions off, so malformed text gives a discarded value and
        // the user gets the HostError below.
        auto parsed = nlohmann::json::parse(input, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_array())
            Refuse(schema, "must be a JSON list of platform names; got " + Quoted(input) + ".");
        for (const auto& name : parsed) {
            if (!name.is_string()) Refuse(schema, "must be a JSON list of platform names; got " + Quoted(input) + ".");
            names.push_back(name.get<std::string>());
        }
        CheckPlatforms(schema, names);
        toml::array array;
        for (const auto& name : names) array.push_back(name);
        return array;
    }
    if (type == "wait-condition") {
        // Empty input is how the default is chosen, so it is tested before the presets.
        if (input.empty()) return std::monostate{};
        if (Contains(kWaitPresets, input)) return input;
        // Only the opening bracket is looked at; the codes come from the items, as ReadField hands
        // them out.
        if (input.starts_with("[")) return ExitCodeArray(schema, submitted.items.value_or(std::vector<std::string>{}));
        Refuse(schema, "must be always, failure, success or a list of exit codes; got " + Quoted(input) + ".");
    }
    Refuse(schema, "has the unknown control type " + Quoted(type) + ".");
}

void Store(toml::table& table, const std::string& key, StoredValue value) {
    // Each alternative of the variant gets its own instance of the lambda. The if constexpr is
    // required, because insert_or_assign must not be compiled for monostate, which is no TOML
    // value.
    std::visit(
        [&](auto&& stored) {
            using T = std::decay_t<decltype(stored)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                table.erase(key);
            else
                table.insert_or_assign(key, std::move(stored));
        },
        std::move(value));
}

} // namespace wexen::devhost
