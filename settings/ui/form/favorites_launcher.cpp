#include "settings/ui/form/favorites_launcher.h"

#include "settings/backend/errors.h"
#include "settings/ui/form/raise_channel.h"

#include <algorithm>
#include <filesystem>

namespace wexen::settings {

namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

} // namespace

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
    if (process_ && !process_->HasExited()) {
        // Not listening yet means no window yet: nothing to raise, and no
        // second instance either.
        raise_(process_->Id());
        return;
    }
    process_.reset();

    const std::string executable = executablePath_ ? executablePath_() : std::string();
    if (executable.empty())
        throw InvalidOperationError("The settings executable path is unavailable.");
    if (!pickerPath || IsBlank(*pickerPath))
        throw InvalidDataError("The picker configuration path is unavailable.");
    ChildProcess started = ChildProcess::Start(executable, FavoritesWindowArguments(*pickerPath));
    if (started.Id() <= 0)
        throw IoError("Could not open the picker favorites window.");
    process_.emplace(std::move(started));
}

void ManageFavorites(FavoritesLauncher& launcher, bool idle, const std::optional<std::string>& pickerPath,
                     const std::function<bool(const std::exception&)>& isOperational,
                     const std::function<void(std::exception_ptr)>& showError) {
    if (!idle)
        return;
    try {
        launcher.Open(pickerPath);
    } catch (const std::exception& error) {
        if (!isOperational(error))
            throw;
        showError(std::current_exception());
    }
}

} // namespace wexen::settings
