#pragma once
// The schema of one setting: where it lives in the TOML file, which editor
// the settings window gives it, its default and the rules its value obeys.

#include "devhost/settings_host/document_model.h"

#include <optional>
#include <string>
#include <vector>

namespace wexen::devhost {

// Extra rules of a text setting beyond its control type.
enum class TextRule {
    Any,
    NotBlank,
    Keybinding,  // modifiers and one key joined by "+", such as ctrl+shift+p
};

struct SettingSchema {
    std::string section;
    std::string key;
    std::string type;  // "text", "optional-text", "boolean", "choice", "integer",
                       // "float", "color", "arguments", "platforms", "wait-condition"
    std::string help;
    std::string defaultInput;               // the input text of the default value
    std::vector<std::string> defaultItems;  // list settings: the default list
    std::vector<std::string> choices;       // "choice" only
    std::optional<NumericLimits> range;     // "integer" and "float"
    std::optional<int> maximumItems;        // "arguments" and "wait-condition"
    TextRule rule = TextRule::Any;
    std::optional<std::size_t> maximumBytes;      // text and each list item
    std::optional<std::size_t> maximumItemBytes;  // "arguments" items, when they differ

    std::string Id() const { return section + "." + key; }
};

inline SettingSchema MakeField(std::string section, std::string key, std::string type, std::string help,
                           std::string defaultInput = "") {
    SettingSchema schema;
    schema.section = std::move(section);
    schema.key = std::move(key);
    schema.type = std::move(type);
    schema.help = std::move(help);
    schema.defaultInput = std::move(defaultInput);
    return schema;
}

} // namespace wexen::devhost
