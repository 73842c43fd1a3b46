#pragma once
// What a field editor needs from the window that hosts it. The editors know
// nothing of the settings window; the window implements this and hands it in.

#include <exception>
#include <utility>

#include "settings/backend/records.h"

namespace wexen::settings {

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // The one entry through which an editor writes a field's draft input. The
    // window ignores it while it rebuilds its form.
    virtual void UpdateField(SettingsField& field, NullableText input) = 0;

    // True while the window rebuilds its form; list editors then store nothing.
    virtual bool ChangesSuppressed() const = 0;

    // Logs and shows a failure raised inside an editor's event handler.
    virtual void ShowError(std::exception_ptr error) = 0;
};

// Runs an editor's event handler so that no exception leaves a Qt slot:
// whatever it throws goes to the host's error display.
template <typename Handler>
void RunHandler(EditorHost& host, Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        try {
            host.ShowError(std::current_exception());
        } catch (...) {
            // The error display itself failed; nothing is left to tell.
        }
    }
}

} // namespace wexen::settings
