#include "devhost/settings_host/field_values.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace wexen::devhost {
namespace {

constexpr std::int64_t kMaxExitCode = 4294967295LL;
const std::vector<std::string> kPlatforms = {"windows", "linux", "macos"};
const std::vector<std::string> kWaitPresets = {"always", "failure", "success"};

[[noreturn]] void Refuse(const FieldSpec& spec, const std::string& rule) {
    throw HostError(spec.Id() + " " + rule);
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
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = WithoutPlus(text);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    text = WithoutPlus(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseExitCode(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    auto value = ParseInteger(text);
    if (!value || *value > kMaxExitCode) return std::nullopt;
    return value;
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool IsKeybinding(std::string_view text) {
    static const std::set<std::string, std::less<>> modifiers = {"ctrl", "shift", "alt", "super"};
    if (text.empty()) return false;
    std::size_t start = 0;
    std::vector<std::string_view> parts;
    while (true) {
        auto plus = text.find('+', start);
        parts.push_back(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto part = parts[i];
        if (part.empty()) return false;
        if (!std::all_of(part.begin(), part.end(),
                         [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }))
            return false;
        bool isModifier = modifiers.contains(part);
        if (isModifier != (i + 1 < parts.size())) return false;
    }
    return true;
}

void CheckText(const FieldSpec& spec, std::string_view text) {
    if (spec.maximumBytes && text.size() > *spec.maximumBytes)
        Refuse(spec, "must be at most " + std::to_string(*spec.maximumBytes) + " UTF-8 bytes long.");
    switch (spec.rule) {
    case TextRule::Any: break;
    case TextRule::NotBlank:
        if (IsBlank(text)) Refuse(spec, "must not be empty.");
        break;
    case TextRule::Keybinding:
        if (!IsKeybinding(text))
            Refuse(spec, "must be modifiers and a key joined by +, such as ctrl+shift+p; got " + Quoted(text) + ".");
        break;
    }
}

void CheckListSize(const FieldSpec& spec, std::size_t count, std::string_view what) {
    if (spec.maximumItems && count > static_cast<std::size_t>(*spec.maximumItems))
        Refuse(spec, "holds more than " + std::to_string(*spec.maximumItems) + " " + std::string(what) + ".");
}

void CheckArguments(const FieldSpec& spec, const std::vector<std::string>& items) {
    CheckListSize(spec, items.size(), "items");
    std::size_t limit = spec.maximumItemBytes.value_or(spec.maximumBytes.value_or(std::numeric_limits<std::size_t>::max()));
    for (const auto& item : items)
        if (item.size() > limit) Refuse(spec, "has an item longer than " + std::to_string(limit) + " UTF-8 bytes.");
}

void CheckPlatforms(const FieldSpec& spec, const std::vector<std::string>& names) {
    std::set<std::string> seen;
    for (const auto& name : names) {
        if (!Contains(kPlatforms, name))
            Refuse(spec, "lists the unknown platform " + Quoted(name) + "; use windows, linux or macos.");
        if (!seen.insert(name).second) Refuse(spec, "lists the platform " + name + " twice.");
    }
}

toml::array ExitCodeArray(const FieldSpec& spec, const std::vector<std::string>& codes) {
    CheckListSize(spec, codes.size(), "exit codes");
    toml::array array;
    std::set<std::int64_t> seen;
    for (const auto& text : codes) {
        auto code = ParseExitCode(text);
        if (!code) Refuse(spec, "needs whole numbers from 0 to 4294967295 as exit codes; got " + Quoted(text) + ".");
        if (!seen.insert(*code).second) Refuse(spec, "lists the exit code " + text + " twice.");
        array.push_back(*code);
    }
    return array;
}

std::vector<std::string> StringItems(const FieldSpec& spec, const toml::node& node, std::string_view what) {
    const auto* array = node.as_array();
    if (!array) Refuse(spec, "must be a list of " + std::string(what) + ".");
    std::vector<std::string> items;
    for (const auto& element : *array) {
        const auto* text = element.as_string();
        if (!text) Refuse(spec, "must be a list of " + std::string(what) + ".");
        items.push_back(text->get());
    }
    return items;
}

std::string PlatformsInput(const std::vector<std::string>& names) {
    return nlohmann::json(names).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

FieldState Skeleton(const FieldSpec& spec) {
    FieldState field;
    field.section = spec.section;
    field.key = spec.key;
    field.type = spec.type;
    field.help = spec.help;
    if (spec.type == "choice") field.choices = spec.choices;
    field.range = spec.range;
    field.maximumItems = spec.maximumItems;
    return field;
}

void ReadScalar(const FieldSpec& spec, const toml::node& node, FieldState& field) {
    const auto& type = spec.type;
    if (type == "boolean") {
        const auto* value = node.as_boolean();
        if (!value) Refuse(spec, "must be true or false.");
        field.input = value->get() ? "true" : "false";
    } else if (type == "integer") {
        const auto* value = node.as_integer();
        if (!value || value->get() < spec.range->minimum || value->get() > spec.range->maximum)
            Refuse(spec, "must be a whole number from " + RangeText(*spec.range) + ".");
        field.input = FormatNumber(value->get());
    } else if (type == "float") {
        auto value = node.value<double>();  // integers read as floats too
        if (!value || !std::isfinite(*value) || *value < spec.range->minimum || *value > spec.range->maximum)
            Refuse(spec, "must be a number from " + RangeText(*spec.range) + ".");
        field.input = FormatNumber(*value);
    } else {
        const auto* value = node.as_string();
        if (!value) Refuse(spec, "must be a string.");
        const std::string& text = value->get();
        if (type == "choice" && !Contains(spec.choices, text))
            Refuse(spec, "must be one of: " + Joined(spec.choices) + "; got " + Quoted(text) + ".");
        if (type == "color" && !text.empty() && !IsColorText(text))
            Refuse(spec, "must be a color like #1E1E2E; got " + Quoted(text) + ".");
        if (type == "text" || type == "optional-text") CheckText(spec, text);
        field.input = text;
    }
}

} // namespace

std::string FormatNumber(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatNumber(std::int64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool IsColorText(std::string_view text) {
    return text.size() == 7 && text[0] == '#' &&
           std::all_of(text.begin() + 1, text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

FieldState ReadField(const FieldSpec& spec, const toml::node* value) {
    FieldState field = Skeleton(spec);
    const auto& type = spec.type;
    if (type == "arguments") {
        field.input = "";
        field.items = value ? StringItems(spec, *value, "strings") : spec.defaultItems;
        CheckArguments(spec, *field.items);
    } else if (type == "platforms") {
        auto names = value ? StringItems(spec, *value, "platform names") : spec.defaultItems;
        field.choices = names;
        field.input = PlatformsInput(names);
    } else if (type == "wait-condition") {
        field.items = std::vector<std::string>{};
        if (!value) {
            field.input = spec.defaultInput;
        } else if (const auto* preset = value->as_string()) {
            if (!Contains(kWaitPresets, preset->get()))
                Refuse(spec, "must be always, failure, success or a list of exit codes; got " + Quoted(preset->get()) + ".");
            field.input = preset->get();
        } else if (const auto* codes = value->as_array()) {
            field.input = "[]";
            for (const auto& element : *codes) {
                auto code = element.value<std::int64_t>();
                if (!element.is_integer() || *code < 0 || *code > kMaxExitCode)
                    Refuse(spec, "needs whole numbers from 0 to 4294967295 as exit codes.");
                field.items->push_back(FormatNumber(*code));
            }
            CheckListSize(spec, field.items->size(), "exit codes");
        } else {
            Refuse(spec, "must be always, failure, success or a list of exit codes.");
        }
    } else if (value) {
        ReadScalar(spec, *value, field);
    } else {
        field.input = spec.defaultInput;
    }
    return field;
}

StoredValue ParseSubmitted(const FieldSpec& spec, const SubmittedField& submitted) {
    const auto& type = spec.type;
    const std::string& input = submitted.input;
    if (type == "text" || type == "optional-text") {
        CheckText(spec, input);
        if (type == "optional-text" && input.empty()) return std::monostate{};
        return input;
    }
    if (type == "boolean") {
        if (input != "true" && input != "false") Refuse(spec, "must be true or false; got " + Quoted(input) + ".");
        return input == "true";
    }
    if (type == "choice") {
        if (!Contains(spec.choices, input))
            Refuse(spec, "must be one of: " + Joined(spec.choices) + "; got " + Quoted(input) + ".");
        return input;
    }
    if (type == "integer") {
        auto value = ParseInteger(input);
        if (!value || *value < spec.range->minimum || *value > spec.range->maximum)
            Refuse(spec, "must be a whole number from " + RangeText(*spec.range) + "; got " + Quoted(input) + ".");
        return *value;
    }
    if (type == "float") {
        auto value = ParseDouble(input);
        if (!value || *value < spec.range->minimum || *value > spec.range->maximum)
            Refuse(spec, "must be a number from " + RangeText(*spec.range) + "; got " + Quoted(input) + ".");
        return *value;
    }
    if (type == "color") {
        if (input.empty()) return std::monostate{};
        if (!IsColorText(input)) Refuse(spec, "must be a color like #1E1E2E; got " + Quoted(input) + ".");
        std::string upper = input;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return c >= 'a' && c <= 'f' ? c - 32 : c; });
        return upper;
    }
    if (type == "arguments") {
        if (!submitted.items) Refuse(spec, "was sent without its list items.");
        CheckArguments(spec, *submitted.items);
        toml::array array;
        for (const auto& item : *submitted.items) array.push_back(item);
        return array;
    }
    if (type == "platforms") {
        std::vector<std::string> names;
        auto parsed = nlohmann::json::parse(input, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_array())
            Refuse(spec, "must be a JSON list of platform names; got " + Quoted(input) + ".");
        for (const auto& name : parsed) {
            if (!name.is_string()) Refuse(spec, "must be a JSON list of platform names; got " + Quoted(input) + ".");
            names.push_back(name.get<std::string>());
        }
        CheckPlatforms(spec, names);
        toml::array array;
        for (const auto& name : names) array.push_back(name);
        return array;
    }
    if (type == "wait-condition") {
        if (input.empty()) return std::monostate{};
        if (Contains(kWaitPresets, input)) return input;
        if (input.starts_with("[")) return ExitCodeArray(spec, submitted.items.value_or(std::vector<std::string>{}));
        Refuse(spec, "must be always, failure, success or a list of exit codes; got " + Quoted(input) + ".");
    }
    Refuse(spec, "has the unknown control type " + Quoted(type) + ".");
}

void Store(toml::table& table, const std::string& key, StoredValue value) {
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
