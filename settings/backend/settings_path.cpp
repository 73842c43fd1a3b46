#include "settings/backend/settings_path.h"

namespace wexen::settings {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool SameLetterIgnoringCase(char c, char upper) { return c == upper || c == upper - 'A' + 'a'; }

} // namespace

std::string SettingsPath::ForDisplay(std::string_view path) {
    // The prefix characters are ASCII, so byte positions are character positions.
    constexpr std::string_view prefix = "\\\\?\\";
    if (!path.starts_with(prefix)) return std::string(path);
    if (path.size() > 7 && SameLetterIgnoringCase(path[4], 'U') && SameLetterIgnoringCase(path[5], 'N') &&
        SameLetterIgnoringCase(path[6], 'C') && path[7] == '\\')
        return "\\\\" + std::string(path.substr(8));
    if (path.size() > 6 && IsAsciiLetter(path[4]) && path[5] == ':' && path[6] == '\\')
        return std::string(path.substr(4));
    return std::string(path);
}

} // namespace wexen::settings
