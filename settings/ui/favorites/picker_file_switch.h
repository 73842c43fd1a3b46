#pragma once
// Opening another favorites file from the favorites page: a new backend
// client is started on that file, and only when it has returned a complete
// picker snapshot does it replace the window's client (the old one is then
// disposed) and the page take the new snapshot. Until then the previous file,
// its backend and the draft stay in use.

#include "settings/backend/records.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace wexen::settings {

class BackendClient;
class PickerFavoritesEditor;

// What the switch needs from the window.
struct PickerFileSwitchHost {
    // The window's flags: a switch refuses to start while either is set.
    bool* busy = nullptr;
    bool* dialogOpen = nullptr;
    // Whether the window has closed meanwhile (then nothing is adopted).
    std::function<bool()> Closed;
    std::function<void()> RefreshStatus;
    // Shows the window's question with the primary button `primary`, no
    // secondary button and Cancel; true when the primary button was chosen.
    std::function<QCoro::Task<bool>(QString title, QString content, QString primary)> Confirm;
    // A new backend client with the window's defaults.
    std::function<std::shared_ptr<BackendClient>()> NewClient;
    // Starts `client` on the favorites file `fullPath` and returns its first
    // snapshot; when missing, the client's StartAsync with the picker flag.
    std::function<QCoro::Task<std::shared_ptr<SettingsSnapshot>>(std::shared_ptr<BackendClient> client,
                                                                 std::string fullPath)>
        StartClient;
    // `client` becomes the window's client; the window disposes the old one
    // and counts the backend as started (Reload becomes possible).
    std::function<void(std::shared_ptr<BackendClient> client)> AdoptClient;
    std::function<void()> CloseNotice;
    std::function<void()> RenderFields;
    std::function<void(std::exception_ptr error)> ShowError;
    std::function<bool(std::exception_ptr error)> IsOperationalError;
};

// The window's SwitchPickerFileAsync. Asks "Change favorites file?" first when
// the page has unsaved changes. Operational failures (a blank path, a backend
// that does not start, a snapshot that is not a picker snapshot) are shown
// through ShowError with the path box restored; other errors propagate after
// the window's flags have been cleared.
QCoro::Task<> SwitchPickerFileAsync(PickerFileSwitchHost host, PickerFavoritesEditor& editor, std::string path);

// `path` made absolute against the current folder. ArgumentError "Enter a
// picker configuration file path." when it is empty or only white space.
std::string PickerFileFullPath(const std::string& path);

} // namespace wexen::settings
