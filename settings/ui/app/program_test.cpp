#include "settings/ui/app/display_check.h"

#include <gtest/gtest.h>

#include <set>

namespace wexen::settings {
namespace {

constexpr const char* kNone = "Wexen Settings needs a graphical display, and none was found "
                              "(DISPLAY and WAYLAND_DISPLAY are not set).";

// Displays that open: ":0", ":1" and "wayland-0"; every other name is dead.
DisplayProbes Probes() {
    static const std::set<std::string> live = {":0", ":1", "w", "wayland-0"};
    const auto opens = [](const std::string& display) { return live.contains(display); };
    return {opens, opens};
}

TEST(DisplayProblem, Table) {
    struct Row {
        std::map<std::string, std::string> environment;
        std::optional<std::string> expected; // none: Qt can start
    };
    const Row rows[] = {
        {{}, kNone},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, kNone},
        {{{"DISPLAY", ":0"}}, std::nullopt},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt},
        {{{"QT_QPA_PLATFORM", "offscreen:configfile=/tmp/screens.json"}}, std::nullopt},
        {{{"QT_QPA_PLATFORM", "minimal"}, {"DISPLAY", ":987"}}, std::nullopt},
        {{{"QT_QPA_PLATFORM", "xcb"}}, kNone},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, std::nullopt},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":1"}}, kNone},
        {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "w"}}, std::nullopt},
        {{{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ":0"}}, std::nullopt},
        // A display that nobody serves: the fatal path instead of Qt's abort.
        {{{"DISPLAY", ":987"}}, "Wexen Settings could not open the X display :987."},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         "Wexen Settings could not open the X display :987."},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "gone"}},
         "Wexen Settings could not open the Wayland display gone."},
        {{{"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", "gone"}},
         "Wexen Settings could not open the X display :987 or the Wayland display gone."},
        // Without a platform named, either display serves.
        {{{"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "gone"}}, std::nullopt},
    };
    for (const Row& row : rows) {
        std::string text;
        for (const auto& [name, value] : row.environment)
            text += name + "=" + value + " ";
        EXPECT_EQ(DisplayProblem(row.environment, Probes()), row.expected) << text;
    }
}

TEST(DisplayProbes, ADisplayNobodyServesDoesNotOpen) {
    const DisplayProbes probes = SystemDisplayProbes();
    EXPECT_FALSE(probes.OpensX(":987"));
    EXPECT_FALSE(probes.OpensWayland("/nonexistent/wayland-987"));
}

} // namespace
} // namespace wexen::settings
