#pragma once
// Display forms of paths.

#include <string>
#include <string_view>

namespace wexen::settings {

class SettingsPath {
public:
    SettingsPath() = delete;

    // The path without a Windows long-path prefix: "\\?\C:\x" shows as
    // "C:\x" and "\\?\UNC\server\share" as "\\server\share"; every other
    // text is returned unchanged.
    static std::string ForDisplay(std::string_view path);
};

} // namespace wexen::settings
