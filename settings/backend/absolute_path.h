#pragma once
// Absolute forms of the document paths that the editor is given.

#include <filesystem>
#include <string>

namespace wexen::settings {

// `path` made absolute against `base` when it is relative. ".." stays as it
// is for the system to resolve: through a symbolic link to a folder,
// "link/../picker.wexen.toml" names a file beside the link's target, not
// beside the link. Only "." components and repeated separators go, since
// they never change which file is named.
std::string AbsolutePath(const std::filesystem::path& path, const std::filesystem::path& base);

} // namespace wexen::settings
