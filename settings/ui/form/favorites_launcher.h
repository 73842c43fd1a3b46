#pragma once
// The favorites window: a second wexen-settings process in picker-page mode,
// started once and brought to the front while it runs.

#include "settings/ui/form/child_process.h"
#include "settings/ui/form/watched_child.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wexen::settings {

// The running program's own executable; empty when the system cannot tell.
std::string OwnExecutablePath();

// The command line of the favorites instance for the favorites file `pickerPath`.
std::vector<std::string> FavoritesWindowArguments(const std::string& pickerPath);

class FavoritesLauncher {
public:
    using PathSource = std::function<std::string()>;
    using RaiseRequest = std::function<bool(pid_t)>;

    explicit FavoritesLauncher(PathSource executablePath = OwnExecutablePath,
                               RaiseRequest raise = nullptr);

    // Brings the running favorites window to the front, or starts a new one for
    // `pickerPath`. Throws InvalidOperationError when the own executable is
    // unknown, InvalidDataError without a favorites path (an empty or blank one
    // counts as none), SystemError when the start or a process query fails.
    void Open(const std::optional<std::string>& pickerPath);

    // The favorites process started last, while its handle is held. It is
    // reaped on the event loop as soon as it ends.
    ChildProcess* Process() { return process_ ? &process_->Process() : nullptr; }

    // Lets go of the handle; the favorites window keeps running, and is
    // reaped once it ends.
    void Release() { process_.reset(); }

private:
    PathSource executablePath_;
    RaiseRequest raise_;
    std::unique_ptr<WatchedChild> process_;
};

// The operation behind "Manage favorites...": nothing unless `idle` (not busy,
// no dialog open); an error that `isOperational` accepts goes to `showError`,
// any other travels on.
void ManageFavorites(FavoritesLauncher& launcher, bool idle, const std::optional<std::string>& pickerPath,
                     const std::function<bool(std::exception_ptr)>& isOperational,
                     const std::function<void(std::exception_ptr)>& showError);

// No favorites path: none, empty or only blanks.
bool IsMissingPath(const std::optional<std::string>& path);

} // namespace wexen::settings
