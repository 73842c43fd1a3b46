/*
 * Checks the layout arithmetic with fixed numbers and without drawing anything. A table covers
 * ordinary, scrolled and very small panes, a sweep compares the two layout functions with each
 * other, and the last test counts the status lines that do not fit.
 */
#include "picker/app/panel_layout.h"

#include <gtest/gtest.h>

namespace wexen::picker {
namespace {

// The table fills this by position, so a change in the member order here or in PanelLayout would
// shift the numbers to other fields.
struct Case {
    std::uint16_t columns, rows;
    std::size_t entries, selection, status_lines_wrapped;
    PanelLayout layout; // list_rows, status_lines, first_visible, x, y, width, height, list_top
};

TEST(PanelLayout, FollowsThePaneSizeAndEntryCount) {
    // The last two cases are below the drawable minimum and show that nothing wraps around: 2x2
    // gives width and height 0, and 80x6 leaves no list row.
    const std::vector<Case> cases = {
        {80, 24, 1, 0, 1, {2, 1, 0, 1, 8, 78, 7, 10}},
        {80, 24, 10, 0, 1, {10, 1, 0, 1, 4, 78, 15, 6}},
        {80, 24, 11, 0, 1, {10, 1, 0, 1, 4, 78, 15, 6}},
        {80, 24, 11, 10, 1, {10, 1, 1, 1, 4, 78, 15, 6}},
        {80, 24, 257, 256, 1, {10, 1, 247, 1, 4, 78, 15, 6}},
        {80, 24, 25, 24, 1, {10, 1, 15, 1, 4, 78, 15, 6}},
        {32, 12, 1, 0, 1, {2, 1, 0, 1, 2, 30, 7, 4}},
        {32, 12, 10, 0, 1, {5, 1, 0, 1, 1, 30, 10, 3}},
        {32, 12, 257, 9, 1, {5, 1, 5, 1, 1, 30, 10, 3}},
        {300, 80, 1, 0, 1, {2, 1, 0, 111, 36, 78, 7, 38}},
        {300, 80, 257, 0, 1, {10, 1, 0, 111, 32, 78, 15, 34}},
        {31, 24, 1, 0, 1, {2, 1, 0, 1, 8, 29, 7, 10}},
        {80, 11, 10, 0, 1, {4, 1, 0, 1, 1, 78, 9, 3}},
        {80, 24, 257, 0, 20, {1, 17, 0, 1, 1, 78, 22, 3}},
        {80, 24, 10, 0, 3, {10, 3, 0, 1, 3, 78, 17, 5}},
        {2, 2, 0, 0, 1, {0, 1, 0, 1, 1, 0, 0, 3}},
        {80, 6, 3, 0, 1, {0, 1, 1, 1, 1, 78, 4, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame_layout(c.columns, c.rows, c.entries, c.selection, c.status_lines_wrapped), c.layout)
            << c.columns << "x" << c.rows << " with " << c.entries << " entries";
    }
}

// The layout used before the first frame must equal that of the frame itself, also in panes too
// small to draw.
TEST(PanelLayout, InitialLayoutMatchesTheFirstFrame) {
    for (std::uint16_t columns : {31, 32, 80, 300})
        for (std::uint16_t rows : {7, 11, 12, 24, 80})
            for (std::size_t entries : {1, 10, 11, 257})
                EXPECT_EQ(panel_layout(columns, rows, entries), frame_layout(columns, rows, entries, 0, 1))
                    << columns << "x" << rows << " with " << entries;
}

TEST(PanelLayout, CountsStatusOverflow) {
    EXPECT_EQ(status_overflow(std::nullopt, 1, 78), 0u);
    EXPECT_EQ(status_overflow(std::string("short"), 1, 78), 0u);
    // Three lines with one shown leave 2. With five shown, in the next check, the result stops at
    // 0.
    EXPECT_EQ(status_overflow(std::string("a\nb\nc"), 1, 78), 2u);
    EXPECT_EQ(status_overflow(std::string("a\nb\nc"), 5, 78), 0u);
    EXPECT_EQ(status_overflow(std::string(10, 'x'), 1, 7), 1u); // 5 characters per line
}

} // namespace
} // namespace wexen::picker
