#pragma once
// The command line of wexen-settings: --config PATH, --picker-config PATH and
// --page picker-favorites, taken in pairs.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace wexen::settings {

struct LaunchOptions {
    std::optional<std::string> configPath; // absolute
    std::optional<std::string> pickerPath; // absolute
    std::string page = "window";
    bool pickerPage = false;
    std::string activePath; // the document this process edits
};

// Parses the arguments after the program name. Relative paths are resolved
// against `workingFolder`. Every failure is an ArgumentError with the
// message the user sees.
LaunchOptions ParseLaunchOptions(std::span<const std::string> arguments,
                                 const std::filesystem::path& workingFolder);

} // namespace wexen::settings
