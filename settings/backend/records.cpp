/*
 * Derives a field's id, save form and comparison text from its current draft; State encodes what
 * ToInput builds, so both fail alike.
 */
#include "settings/backend/records.h"

#include "settings/backend/backend_json.h"
#include "settings/backend/errors.h"

namespace wexen::settings {

std::string SettingsField::Id() const {
    return Section.value_or("") + "." + Key.value_or("");
}

FieldInput SettingsField::ToInput() const {
    const NullableText* type = Kind ? &Kind->Type : nullptr;
    const bool arguments = type && *type == "arguments";
    // Only the first character decides: "[1, 2]" is sent as "[]" plus the items, "any-key" as
    // plain text.
    const bool waitList = type && *type == "wait-condition" && Input && Input->starts_with('[');
    if (!arguments && !waitList) return FieldInput(Section, Key, Input);
    if (!Items) throw InvalidDataError("Missing array items for " + Id() + ".");
    return FieldInput(Section, Key, std::string(arguments ? "" : "[]"), Items);
}

std::string SettingsField::State() const {
    return BackendJsonContext::EncodeFieldInput(ToInput());
}

} // namespace wexen::settings
