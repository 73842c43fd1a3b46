#pragma once
// Snapshots and fields built in code for the form's tests.

#include "settings/backend/records.h"

#include <cctype>
#include <memory>
#include <string>

namespace wexen::settings::testing {

struct FieldSpec {
    std::string section;
    std::string key;
    NullableText type = std::string("text");
    NullableText help = std::nullopt;
    NullableText input = std::string();
    std::optional<TextArray> items = std::nullopt;
    std::optional<std::int32_t> maximumItems = std::nullopt;
    std::optional<TextArray> choices = std::nullopt;
    std::optional<NumericRange> range = std::nullopt;
    bool noKind = false;
};

inline std::shared_ptr<SettingsField> MakeField(const FieldSpec& shape) {
    auto kind = shape.noKind ? nullptr : std::make_shared<SettingsKind>(shape.type, shape.choices);
    return std::make_shared<SettingsField>(shape.section, shape.key, kind, shape.help, shape.input, shape.items,
                                           shape.maximumItems, shape.range);
}

inline std::shared_ptr<SettingsSnapshot> MakeSnapshot(
    SettingsFieldList fields, std::optional<std::vector<ThemePreview>> themes = std::nullopt,
    NullableText pickerPath = std::string("/home/u/.config/wexen/picker.wexen.toml")) {
    return std::make_shared<SettingsSnapshot>(6, std::string("/home/u/.config/wexen/wexen.toml"),
                                              TextArray{}, std::move(fields), std::string("terminal"),
                                              std::move(pickerPath), std::nullopt, std::nullopt,
                                              std::nullopt, std::move(themes));
}

// The window's labelling rule, enough for the tests: first letter upper case,
// underscores as blanks.
inline std::string TestLabel(const std::string& key) {
    std::string label = key;
    for (char& c : label)
        if (c == '_')
            c = ' ';
    if (!label.empty())
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

inline std::string TestSectionDescription(const std::string& key) { return "About " + key + "."; }

} // namespace wexen::settings::testing
