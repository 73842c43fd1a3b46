#pragma once
// Turns a setting's TOML value into the input text and items that the editor
// shows, and a submitted input back into the TOML value to store, with the
// validation a backend applies before it writes anything.

#include "devhost/settings_host/document_model.h"
#include "devhost/settings_host/setting_schema.h"

#include <toml++/toml.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace wexen::devhost {

// A value to store under the setting's key; monostate removes the key so the
// default applies.
using StoredValue = std::variant<std::monostate, std::string, std::int64_t, double, bool, toml::array>;

// The field as the snapshot shows it: the TOML value (nullptr when the key is
// missing, so the default applies). Throws HostError naming the field when
// the file holds a value of the wrong type or outside its limits.
FieldState ReadField(const SettingSchema& schema, const toml::node* value);

// Validates a submitted input; throws HostError with a sentence for the user.
StoredValue ParseSubmitted(const SettingSchema& schema, const SubmittedField& submitted);

void Store(toml::table& table, const std::string& key, StoredValue value);

// Shortest text that reads back as the same number: 14, 1.2, 0.35.
std::string FormatNumber(double value);
std::string FormatNumber(std::int64_t value);

// A colour text of the documents: "#" and six hex digits, either case.
bool IsColorText(std::string_view text);

} // namespace wexen::devhost
