#include "settings/ui/form/favorites_launcher.h"

#include "settings/backend/errors.h"
#include "settings/ui/form/raise_channel.h"

#include <algorithm>
#include <filesystem>

namespace wexen::settings {

bool IsMissingPath(const std::optional<std::string>& path) {
    return !path || std::all_of(path->begin(), path->end(), [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

std::string OwnExecutablePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::vector<std::string> FavoritesWindowArguments(const std::string& pickerPath) {
    return {"--picker-config", pickerPath, "--page", "picker-favorites"};
}

FavoritesLauncher::FavoritesLauncher(PathSource executablePath, RaiseRequest raise)
    : executablePath_(std::move(executablePath)), raise_(raise ? std::move(raise) : RequestRaise) {}

void FavoritesLauncher::Open(const std::optional<std::string>& pickerPath) {
    if (ChildProcess* running = Process(); running && !running->HasExited()) {
        // Not listening yet means no window yet: nothing to raise, and no
        // second instance either.
        raise_(running->Id());
        return;
    }
    process_.reset();

    const std::string executable = executablePath_ ? executablePath_() : std::string();
    if (executable.empty())
        throw InvalidOperationError("The settings executable path is unavailable.");
    if (IsMissingPath(pickerPath))
        throw InvalidDataError("The picker configuration path is unavailable.");
    ChildProcess started = ChildProcess::Start(executable, FavoritesWindowArguments(*pickerPath));
    if (started.Id() <= 0)
        throw IoError("Could not open the picker favorites window.");
    process_ = std::make_unique<WatchedChild>(std::move(started));
}

void ManageFavorites(FavoritesLauncher& launcher, bool idle, const std::optional<std::string>& pickerPath,
                     const std::function<bool(std::exception_ptr)>& isOperational,
                     const std::function<void(std::exception_ptr)>& showError) {
    if (!idle)
        return;
    std::exception_ptr failure;
    try {
        launcher.Open(pickerPath);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        return;
    if (!isOperational(failure))
        std::rethrow_exception(failure);
    showError(failure);
}

} // namespace wexen::settings
