#include "settings/backend/absolute_path.h"

namespace wexen::settings {

std::string AbsolutePath(const std::filesystem::path& path, const std::filesystem::path& base) {
    const std::filesystem::path joined = path.is_relative() ? base / path : path;
    std::filesystem::path result = joined.root_path();
    for (const std::filesystem::path& part : joined.relative_path())
        if (!part.empty() && part != ".")
            result /= part;
    return result.string();
}

} // namespace wexen::settings
