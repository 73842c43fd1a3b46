#pragma once
// A path as the window shows it to the user.

#include <string>

namespace wexen::settings {

std::string DisplayPath(const std::string& path);

} // namespace wexen::settings
