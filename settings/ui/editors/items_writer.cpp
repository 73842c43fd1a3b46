/*
 * Builds a callback that stores edited items before notifying the host; it shares ownership of the
 * field but only refers to the host, which must outlive it.
 */
#include "settings/ui/editors/list_inputs.h"

namespace wexen::settings {

std::function<void(TextArray)> ItemsWriter(EditorHost& host, std::shared_ptr<SettingsField> field) {
    return [&host, field](TextArray items) {
        RunHandler(host, [&] {
            if (host.ChangesSuppressed()) return; // not even the items are stored
            field->Items = std::move(items);
            host.UpdateField(*field, field->Input);
        });
    };
}

} // namespace wexen::settings
