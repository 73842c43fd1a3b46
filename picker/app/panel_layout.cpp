/*
 * Computes the panel's place and the split of its rows from pane size, entry count, selection and
 * status length. Status lines are settled first, the list takes what is left up to its limit, and
 * the sum gives the height, which is then centered. Nothing is kept between calls, so equal inputs
 * give equal layouts.
 */
#include "picker/app/panel_layout.h"

#include "picker/app/panel_text.h"

#include <algorithm>

namespace wexen::picker {
namespace {

constexpr std::uint64_t kMaxListRows = 10;
constexpr std::uint64_t kMaxPanelWidth = 78;

// Subtraction that stops at zero. Plain unsigned subtraction would wrap to a huge number in very
// small panes.
constexpr std::uint64_t sat(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

// An odd leftover goes to the right or bottom: 24 rows and height 7 give y = 8 with 9 rows below.
PanelLayout place(std::uint16_t columns, std::uint16_t rows, std::uint64_t width, std::uint64_t height) {
    PanelLayout layout;
    layout.width = static_cast<std::uint16_t>(width);
    layout.height = static_cast<std::uint16_t>(height);
    layout.x = static_cast<std::uint16_t>(sat(columns, width) / 2);
    layout.y = static_cast<std::uint16_t>(sat(rows, height) / 2);
    layout.list_top = static_cast<std::uint16_t>(layout.y + 2);
    return layout;
}

// Keeps two pane rows free where it can: content 7 in 24 rows gives 7, content 5 in 6 rows gives
// 4.
std::uint64_t panel_height(std::uint16_t rows, std::uint64_t content) {
    return std::max(std::min(sat(rows, 2), content), std::min<std::uint64_t>(sat(rows, 2), 2));
}

// Scrolls just far enough to put the selection on the last list row. With 257 entries, 5 rows and
// selection 9 this gives 10 - 5 = 5.
std::uint64_t first_visible(std::size_t entries, std::uint64_t list_rows, std::size_t selection) {
    return std::min(sat(entries, list_rows), sat(std::uint64_t{selection} + 1, list_rows));
}

} // namespace

std::uint16_t panel_width(std::uint16_t columns) {
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(sat(columns, 2), kMaxPanelWidth));
}

std::uint64_t status_room(std::uint16_t rows, std::size_t entries) {
    // Six rows are taken: two of margin, two borders, the filter line and the hints.
    std::uint64_t avail = sat(rows, 6);
    if (entries > 0 && rows >= 7)
        avail = sat(avail, 1);
    return std::max<std::uint64_t>(avail, 1);
}

PanelLayout frame_layout(std::uint16_t columns, std::uint16_t rows, std::size_t entries, std::size_t selection,
                         std::size_t status_line_count) {
    std::uint64_t status_lines = std::min<std::uint64_t>(status_room(rows, entries), std::max<std::size_t>(status_line_count, 1));
    // An empty or single-entry list still keeps two rows if there is room.
    std::uint64_t list_rows =
        std::min({std::max<std::uint64_t>(entries, 2), sat(sat(rows, 6), status_lines), kMaxListRows});
    PanelLayout layout = place(columns, rows, panel_width(columns), panel_height(rows, list_rows + status_lines + 4));
    layout.list_rows = list_rows;
    layout.status_lines = status_lines;
    layout.first_visible = first_visible(entries, list_rows, selection);
    return layout;
}

PanelLayout panel_layout(std::uint16_t columns, std::uint16_t rows, std::size_t entries) {
    // The 7 is the six fixed rows and one status line. The result has to match frame_layout with
    // selection 0 and one status line.
    std::uint64_t list_rows = std::min({std::max<std::uint64_t>(entries, 2), sat(rows, 7), kMaxListRows});
    PanelLayout layout = place(columns, rows, panel_width(columns), panel_height(rows, list_rows + 5));
    layout.list_rows = list_rows;
    layout.status_lines = 1;
    layout.first_visible = first_visible(entries, list_rows, 0);
    return layout;
}

std::size_t status_overflow(const std::optional<std::string>& status, std::uint64_t shown, std::uint16_t width) {
    if (!status)
        return 0;
    // Text wraps inside the borders, hence width - 2.
    return sat(wrap_status_text(*status, sat(width, 2)).size(), shown);
}

} // namespace wexen::picker
