#include "settings/ui/window/window_geometry.h"

#include <gtest/gtest.h>

namespace wexen::settings {
namespace {

TEST(DesktopPlacement, Table) {
    struct Row {
        PixelRect area;
        double scale;
        PixelRect expected;
    };
    const Row rows[] = {
        {{0, 0, 1920, 1080}, 1.0, {430, 140, 1060, 800}},
        {{0, 0, 1920, 1032}, 1.5, {165, 24, 1590, 984}},
        {{1920, 0, 2560, 1400}, 1.25, {1920 + 617, 200, 1325, 1000}},  // second monitor
        {{0, 0, 1024, 768}, 1.0, {24, 24, 976, 720}},
        {{0, 0, 3000, 2000}, 1.75, {(3000 - 1855) / 2, (2000 - 1400) / 2, 1855, 1400}},
        {{0, 0, 40, 30}, 1.0, {19, 14, 1, 1}},  // smaller than the margins
        {{-100, -50, 0, 0}, 1.0, {-100, -50, 1, 1}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DesktopPlacement(row.area, row.scale), row.expected)
            << row.area.width << "x" << row.area.height << " at " << row.scale;
}

} // namespace
} // namespace wexen::settings
