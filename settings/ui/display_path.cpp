/*
 * Returns the path unchanged, so the user sees it as stored.
 */
#include "settings/ui/display_path.h"

namespace wexen::settings {

std::string DisplayPath(const std::string& path) { return path; }

} // namespace wexen::settings
