#include "settings/ui/app/launch_options.h"

#include "settings/backend/absolute_path.h"
#include "settings/backend/errors.h"

namespace wexen::settings {

namespace {

constexpr const char* kMissingValue = "A settings launch option is missing its value.";
constexpr const char* kInvalidOption = "Invalid settings launch option.";
constexpr const char* kMissingPath =
    "Launch Wexen Settings with --edit-config or --edit-picker-config.";

std::string Absolute(const std::string& value, const std::filesystem::path& workingFolder) {
    // An empty value names no file; the platform refuses it as a path.
    if (value.empty())
        throw ArgumentError("The path is empty or not a legal form.");
    return AbsolutePath(value, workingFolder);
}

void SetOnce(std::optional<std::string>& target, const std::string& value,
             const std::filesystem::path& workingFolder) {
    if (target)
        throw ArgumentError(kInvalidOption);
    target = Absolute(value, workingFolder);
}

} // namespace

LaunchOptions ParseLaunchOptions(std::span<const std::string> arguments,
                                 const std::filesystem::path& workingFolder) {
    LaunchOptions options;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        // The missing value is reported before the name is looked at.
        if (i + 1 >= arguments.size())
            throw ArgumentError(kMissingValue);
        const std::string& name = arguments[i];
        const std::string& value = arguments[i + 1];
        if (name == "--config") {
            SetOnce(options.configPath, value, workingFolder);
        } else if (name == "--picker-config") {
            SetOnce(options.pickerPath, value, workingFolder);
        } else if (name == "--page") {
            if (value != "picker-favorites")
                throw ArgumentError(kInvalidOption);
            options.page = value;
        } else {
            throw ArgumentError(kInvalidOption);
        }
    }
    options.pickerPage = options.page == "picker-favorites";
    const auto& active = options.pickerPage ? options.pickerPath : options.configPath;
    if (!active)
        throw ArgumentError(kMissingPath);
    options.activePath = *active;
    return options;
}

} // namespace wexen::settings
