#include "settings/ui/favorites/picker_file_switch.h"

#include "settings/backend/absolute_path.h"
#include "settings/backend/backend_client.h"
#include "settings/backend/errors.h"
#include "settings/ui/favorites/picker_favorites_editor.h"

#include <filesystem>

namespace wexen::settings {

namespace {

QCoro::Task<std::shared_ptr<SettingsSnapshot>> StartPicker(std::shared_ptr<BackendClient> client,
                                                           std::string fullPath) {
    co_return co_await client->StartAsync(std::move(fullPath), true);
}

} // namespace

std::string PickerFileFullPath(const std::string& path) {
    if (QString::fromStdString(path).trimmed().isEmpty())
        throw ArgumentError("Enter a picker configuration file path.");
    try {
        return AbsolutePath(path, std::filesystem::current_path());
    } catch (const std::filesystem::filesystem_error& error) {
        throw ArgumentError(error.what());
    }
}

QCoro::Task<> SwitchPickerFileAsync(PickerFileSwitchHost host, PickerFavoritesEditor& editor, std::string path) {
    if (*host.busy || *host.dialogOpen)
        co_return;
    if (editor.Dirty()) {
        *host.dialogOpen = true;
        host.RefreshStatus();
        bool confirmed = false;
        std::exception_ptr failure;
        try {
            confirmed = co_await host.Confirm(
                "Change favorites file?",
                "Unsaved favorite changes will be discarded after the new file loads successfully.", "Open config");
        } catch (...) {
            failure = std::current_exception();
        }
        *host.dialogOpen = false;
        host.RefreshStatus();
        if (failure)
            std::rethrow_exception(failure);
        if (!confirmed) {
            editor.ResetFilePath();
            co_return;
        }
    }

    *host.busy = true;
    host.RefreshStatus();
    std::shared_ptr<BackendClient> fresh;
    bool adopted = false;
    std::exception_ptr failure;
    try {
        fresh = host.NewClient();
        const std::string fullPath = PickerFileFullPath(path);
        const auto start = host.StartClient ? host.StartClient : StartPicker;
        const auto snapshot = co_await start(fresh, fullPath);
        if (host.Closed && host.Closed())
            throw ObjectDisposedError("BackendClient");
        if (!snapshot)
            throw InvalidDataError("The settings backend omitted its configuration.");
        // A snapshot the page cannot take must not replace the client of the file on screen.
        PickerFavoritesEditor::CheckSnapshot(*snapshot);
        host.AdoptClient(fresh);
        adopted = true;
        editor.Load(snapshot);
        host.CloseNotice();
        host.RenderFields();
    } catch (...) {
        failure = std::current_exception();
    }
    const bool operational = failure && host.IsOperationalError(failure);
    if (operational) {
        editor.ResetFilePath();
        host.ShowError(failure);
    }
    if (!adopted && fresh)
        fresh->Dispose();
    *host.busy = false;
    host.RefreshStatus();
    if (failure && !operational)
        std::rethrow_exception(failure);
}

} // namespace wexen::settings
