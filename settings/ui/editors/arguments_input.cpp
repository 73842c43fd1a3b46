/*
 * Creates the item list editor for a field and the callback that writes edited items back to it.
 */
#include "settings/backend/errors.h"
#include "settings/ui/editors/array_items_editor.h"
#include "settings/ui/editors/list_inputs.h"

namespace wexen::settings {

std::function<void(TextArray)> ItemsWriter(EditorHost& host, std::shared_ptr<SettingsField> field) {
    // Shares ownership of the field but refers to the host, which must outlive the callback.
    return [&host, field](TextArray items) {
        RunHandler(host, [&] {
            if (host.ChangesSuppressed()) return; // not even the items are stored
            field->Items = std::move(items);
            // Runs after the items are stored, so the host already finds the new list; the input
            // text is passed along unchanged.
            host.UpdateField(*field, field->Input);
        });
    };
}

QWidget* CreateArgumentsInput(EditorHost& host, std::shared_ptr<SettingsField> field) {
    if (!field->Items) throw InvalidDataError("Missing array items for " + field->Id() + ".");
    if (!field->MaximumItems) throw InvalidDataError("Missing item limit for " + field->Id() + ".");
    const QString itemLabel = field->Key == "tags" ? QStringLiteral("Tag") : QStringLiteral("Argument");
    return new ArrayItemsEditor(
        QString::fromStdString(field->Id()), itemLabel, *field->Items, *field->MaximumItems, false,
        ItemsWriter(host, field));
}

} // namespace wexen::settings
