#include <gtest/gtest.h>

#include "settings/backend/settings_path.h"

namespace wexen::settings {
namespace {

TEST(SettingsPath, ForDisplayRemovesOnlyTheLongPathPrefixes) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(\\?\C:\Users\me\wexen.toml)", R"(C:\Users\me\wexen.toml)"},
        {R"(\\?\z:\)", R"(z:\)"},
        {R"(\\?\UNC\server\share\f.toml)", R"(\\server\share\f.toml)"},
        {R"(\\?\unc\server\share)", R"(\\server\share)"},
        {R"(\\?\UnC\s)", R"(\\s)"},
        {R"(\\?\UNC\)", R"(\\)"},
        {R"(\\?\UNC)", R"(\\?\UNC)"},
        {R"(\\?\C:)", R"(\\?\C:)"},         // six characters: unchanged
        {R"(\\?\C:x)", R"(\\?\C:x)"},
        {R"(\\?\1:\x)", R"(\\?\1:\x)"},
        {R"(\\?\UNCx\s)", R"(\\?\UNCx\s)"},
        {R"(\\.\C:\x)", R"(\\.\C:\x)"},     // device prefix stays
        {R"(\\server\share)", R"(\\server\share)"},
        {"/home/me/.config/wexen/picker.wexen.toml", "/home/me/.config/wexen/picker.wexen.toml"},
        {"", ""},
        {"\\\\?\\C:\\\xC3\xA9", "C:\\\xC3\xA9"},
    };
    for (auto [path, shown] : cases) EXPECT_EQ(SettingsPath::ForDisplay(path), shown) << path;
}

} // namespace
} // namespace wexen::settings
