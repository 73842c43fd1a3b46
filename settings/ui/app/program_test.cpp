#include "settings/ui/app/program.h"

#include <gtest/gtest.h>

namespace wexen::settings {
namespace {

TEST(HasDisplay, Table) {
    struct Row {
        std::map<std::string, std::string> environment;
        bool expected;
    };
    const Row rows[] = {
        {{}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {{{"QT_QPA_PLATFORM", "offscreen:configfile=/tmp/screens.json"}}, true},
        {{{"QT_QPA_PLATFORM", "minimal"}}, true},
        {{{"QT_QPA_PLATFORM", "xcb"}}, false},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, true},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":1"}}, false},
        {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "w"}}, true},
        {{{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ":0"}}, true},
    };
    for (const Row& row : rows) {
        std::string text;
        for (const auto& [name, value] : row.environment)
            text += name + "=" + value + " ";
        EXPECT_EQ(HasDisplay(row.environment), row.expected) << text;
    }
}

} // namespace
} // namespace wexen::settings
