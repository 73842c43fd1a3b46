#pragma once
// Where the panel sits in the pane and how its rows are shared out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace wexen::picker {

struct PanelLayout {
    std::uint64_t list_rows = 0;
    std::uint64_t status_lines = 0;
    std::uint64_t first_visible = 0; // position in the visible list shown on the first list row
    std::uint16_t x = 0;             // left column
    std::uint16_t y = 0;             // top row
    std::uint16_t width = 0;         // borders included
    std::uint16_t height = 0;
    std::uint16_t list_top = 0; // y + 2

    friend bool operator==(const PanelLayout&, const PanelLayout&) = default;
};

// The smallest pane the panel is drawn in; smaller panes show a notice.
inline constexpr std::uint16_t kMinColumns = 32;
inline constexpr std::uint16_t kMinRows = 12;

// Panel width for a pane of `columns`, borders included.
std::uint16_t panel_width(std::uint16_t columns);

// Layout of a frame: pane size, number of all entries, selected position and
// number of wrapped status lines.
PanelLayout frame_layout(std::uint16_t columns, std::uint16_t rows, std::size_t entries, std::size_t selection,
                         std::size_t status_line_count);

// Status lines that fit before the list gives up rows (at least 1).
std::uint64_t status_room(std::uint16_t rows, std::size_t entries);

// The layout before the first frame: one status line, selection 0.
PanelLayout panel_layout(std::uint16_t columns, std::uint16_t rows, std::size_t entries);

// Wrapped status lines that do not fit in `shown` lines of a panel `width` wide.
std::size_t status_overflow(const std::optional<std::string>& status, std::uint64_t shown, std::uint16_t width);

} // namespace wexen::picker
