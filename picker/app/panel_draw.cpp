#include "picker/app/panel_draw.h"

#include "picker/app/panel_text.h"
#include "picker/grid_shapes/grid_shapes.h"

#include <algorithm>
#include <array>

namespace wexen::picker {
namespace {

using terminal::Color;
using terminal::OutputBuffer;

constexpr Color kDarkGrey = Color::palette(8);
constexpr Color kGrey = Color::palette(7);
constexpr Color kWhite = Color::palette(15);
constexpr Color kYellow = Color::palette(11);
constexpr Color kCyan = Color::palette(14);
constexpr Color kDarkCyan = Color::palette(6);
constexpr Color kMagenta = Color::palette(13);
constexpr Color kPeach = Color::rgb(250, 179, 135);
// Same color as kRowShape, so the selected row looks alike with and without shapes; change both
// together.
constexpr Color kRowHighlight = Color::rgb(38, 38, 52);
constexpr Color kDefaultBackground = Color::terminal_default();

constexpr RgbColor kRowShape{38, 38, 52};
constexpr RgbColor kTrackShape{88, 91, 112};
constexpr RgbColor kThumbShape{137, 180, 250};
constexpr RgbColor kBadgeShape{63, 63, 78};

// This text and the two elevated pieces are plain ASCII, so size() equals their width in cells.
constexpr std::string_view kTitle = " Pane launcher ";
constexpr std::string_view kElevatedSeparator = " | ";
constexpr std::string_view kElevatedMark = "Administrator ";
constexpr std::string_view kFilterPrompt = "\xe2\x80\xba"; // ›
constexpr std::string_view kFilterPlaceholder = "Type to filter favorites...";
constexpr std::string_view kEmptyList = "No matching favorites";
// Synchronized output: a terminal that supports it holds its display between the two sequences and
// shows the frame in one go. Each begin needs its end.
constexpr std::string_view kBeginSync = "\x1b[?2026h";
constexpr std::string_view kEndSync = "\x1b[?2026l";
// Each piece is three bytes but fills one cell, so widths are counted in pieces, not bytes.
constexpr std::string_view kTopLeft = "\xe2\x95\xad", kTopRight = "\xe2\x95\xae";
constexpr std::string_view kBottomLeft = "\xe2\x95\xb0", kBottomRight = "\xe2\x95\xaf";
constexpr std::string_view kHorizontal = "\xe2\x94\x80", kVertical = "\xe2\x94\x82";

// Subtraction that stops at 0: sat(3, 5) is 0, where plain size_t arithmetic would wrap to a huge
// width.
constexpr std::size_t sat(std::size_t a, std::size_t b) { return a > b ? a - b : 0; }
// Limits before narrowing, so a large coordinate stays at the edge instead of wrapping to a small
// one.
std::uint16_t cell(std::size_t value) { return static_cast<std::uint16_t>(std::min<std::size_t>(value, 65535)); }

struct Hint {
    std::string_view key, label;
};

// A row of pieces that must stay within `room` cells. When the whole row
// (`needed` cells) does not fit, it is cut so that its last cell is "…".
class RowClip {
public:
    RowClip(std::size_t room, std::size_t needed) : cut_(needed > room), limit_(cut_ ? sat(room, 1) : room) {}

    bool cut() const { return cut_; }
    bool ended() const { return ended_; }
    // The cell (from the row's start) where a cut row's ellipsis goes.
    std::size_t limit() const { return limit_; }

    // Prints what fits of `text` from cell `at` and returns the cells printed;
    // the piece that is cut ends with the ellipsis, in its own style.
    std::size_t print(OutputBuffer& out, std::size_t at, std::string_view text) {
        if (ended_)
            return 0;
        std::string_view shown = take_cells(text, sat(limit_, at));
        out.print(shown);
        if (shown.size() == text.size())
            return cell_count(shown);
        out.print(kEllipsis);
        ended_ = true;
        return cell_count(shown) + 1;
    }

private:
    bool cut_;
    std::size_t limit_;
    bool ended_ = false;
};

class Painter {
public:
    Painter(OutputBuffer& out, bool shapes) : out_(out), shapes_on_(shapes) {}

    OutputBuffer& out() { return out_; }
    bool shapes_on() const { return shapes_on_; }
    std::vector<GridShape>& shapes() { return shapes_; }

    void repeat(std::string_view piece, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            out_.print(piece);
    }

    // Text left-aligned and blank-padded to `width` cells.
    void print_padded(std::string_view text, std::size_t width) {
        out_.print(text);
        out_.print_blanks(sat(width, cell_count(text)));
    }

    void clear_row(std::size_t column, std::size_t row, std::size_t count) {
        out_.move_to(cell(column), cell(row));
        // Resets come before the blanks, which would otherwise carry the background of whatever
        // was drawn last.
        out_.reset_colors();
        out_.reset_attributes();
        out_.print_blanks(count);
    }

    void draw_centered_text(std::size_t column, std::size_t row, std::size_t width, std::string_view text, Color color) {
        std::string shown = truncate_text(blank_controls(text), width);
        out_.move_to(cell(column + sat(width, cell_count(shown)) / 2), cell(row));
        out_.set_foreground(color);
        out_.print(shown);
        out_.reset_attributes();
        out_.reset_colors();
    }

    void draw_status_line(std::size_t column, std::size_t row, std::size_t width, std::string_view text, Color color) {
        out_.move_to(cell(column), cell(row));
        out_.set_foreground(color);
        // Padding to the full width overwrites whatever the row held behind a shorter text.
        print_padded(truncate_text(blank_controls(text), width), width);
        out_.reset_attributes();
        out_.reset_colors();
    }

    void add_shape(RgbColor color, float x, float y, float width, float height, float radius, ShapeMode mode) {
        shapes_.push_back({color, x, y, width, height, {radius, radius, radius, radius}, mode});
    }

private:
    OutputBuffer& out_;
    bool shapes_on_;
    // Filled whether or not shapes are on; render_frame decides if they are written.
    std::vector<GridShape> shapes_;
};

// " Pane launcher ", and " | " "Administrator " when elevated, cut to the
// inner width when the panel is narrower than the title.
void draw_title(OutputBuffer& out, std::size_t inner, bool elevated) {
    struct Piece {
        std::string_view text;
        Color color;
        bool bold;
    };
    const Piece pieces[] = {{kTitle, kCyan, true}, {kElevatedSeparator, kDarkGrey, false}, {kElevatedMark, kPeach, true}};
    const std::span<const Piece> shown(pieces, elevated ? 3 : 1);
    std::size_t needed = 0;
    for (const Piece& piece : shown)
        needed += cell_count(piece.text);
    RowClip clip(inner, needed);
    std::size_t at = 0;
    for (const Piece& piece : shown) {
        if (clip.ended())
            break;
        out.set_foreground(piece.color);
        if (piece.bold)
            out.bold();
        at += clip.print(out, at, piece.text);
        if (piece.bold)
            out.reset_attributes();
    }
}

void draw_border(Painter& p, const PanelLayout& layout, bool elevated) {
    OutputBuffer& out = p.out();
    const std::size_t x = layout.x, y = layout.y, width = layout.width, height = layout.height;
    const std::size_t inner = sat(width, 2);
    const std::size_t title =
        std::min(inner, kTitle.size() + (elevated ? kElevatedSeparator.size() + kElevatedMark.size() : 0));
    const std::size_t left = sat(inner, title) / 2;
    const std::size_t right = sat(sat(inner, title), left);

    out.set_foreground(kDarkGrey);
    out.move_to(cell(x), cell(y));
    out.print(kTopLeft);
    p.repeat(kHorizontal, left);
    draw_title(out, inner, elevated);
    out.set_foreground(kDarkGrey);
    p.repeat(kHorizontal, right);
    out.print(kTopRight);

    for (std::size_t r = 1; r < sat(height, 1); ++r) {
        out.move_to(cell(x), cell(y + r));
        out.print(kVertical);
        out.move_to(cell(x + sat(width, 1)), cell(y + r));
        out.print(kVertical);
    }
    if (height >= 2) {
        out.move_to(cell(x), cell(y + height - 1));
        out.print(kBottomLeft);
        p.repeat(kHorizontal, inner);
        out.print(kBottomRight);
    }
    out.reset_colors();
}

void draw_filter_line(Painter& p, const PanelLayout& layout, std::string_view filter) {
    const std::size_t x = layout.x, y = layout.y, inner = sat(layout.width, 2);
    p.clear_row(x + 1, y + 1, inner);
    // The text starts at x + 4, after the prompt at x + 2 and a blank, and its width of inner - 4
    // leaves one blank cell before the right border.
    if (filter.empty())
        p.draw_status_line(x + 4, y + 1, sat(inner, 4), kFilterPlaceholder, kDarkGrey);
    else
        p.draw_status_line(x + 4, y + 1, sat(inner, 4), filter, kWhite);
    p.out().move_to(cell(x + 2), cell(y + 1));
    p.out().set_foreground(kMagenta);
    p.out().print(kFilterPrompt);
    p.out().reset_colors();
}

void draw_list(Painter& p, const PanelLayout& layout, const FrameInputs& in) {
    OutputBuffer& out = p.out();
    const std::size_t x = layout.x, inner = sat(layout.width, 2);
    for (std::size_t i = 0; i < layout.list_rows; ++i)
        p.clear_row(x + 1, layout.list_top + i, inner);
    if (in.visible.empty())
        p.draw_centered_text(x + 1, layout.list_top, inner, kEmptyList, kDarkGrey);

    // A row is 2 blanks, the name, 3 blanks, the detail and 2 blanks, which adds up to inner - 1.
    // At inner 78, w is 73, the name gets 29 and the detail 41, so 77 cells are used and the last
    // one stays free for the scrollbar.
    const std::size_t w = sat(inner, 5);
    const std::size_t name_width = 2 * w / 5;
    const std::size_t detail_width = sat(sat(w, name_width), 3);
    // Stops at the last match or at the last list row, whichever comes first.
    const std::size_t end = std::min<std::size_t>(in.visible.size(), layout.first_visible + layout.list_rows);
    for (std::size_t position = layout.first_visible; position < end; ++position) {
        const std::size_t row = layout.list_top + (position - layout.first_visible);
        // position and selection count filtered rows, not entries; in.visible translates a
        // filtered row into an index of in.entries.
        const bool selected = position == in.selection;
        const PickerEntry& entry = in.entries[in.visible[position]];
        std::string name = truncate_text(blank_controls(entry_name(entry)), name_width);
        std::string detail = truncate_text(blank_controls(entry_detail(entry)), detail_width);

        out.move_to(cell(x + 1), cell(row));
        // With shapes on, the highlight comes from the shape added below, so the cells keep the
        // default background.
        out.set_background(selected && !p.shapes_on() ? kRowHighlight : kDefaultBackground);
        out.print_blanks(2);
        if (selected) {
            out.set_foreground(kCyan);
            out.bold();
        } else {
            out.set_foreground(kDarkCyan);
            out.normal_intensity();
        }
        p.print_padded(name, name_width);
        // Ends the bold of a selected name before the detail is printed.
        out.reset_attributes();
        out.set_foreground(selected ? kGrey : kDarkGrey);
        out.print_blanks(3);
        p.print_padded(detail, detail_width);
        out.print_blanks(2);
        out.reset_colors();
        if (selected)
            p.add_shape(kRowShape, float(x + 1), float(row), float(sat(inner, 1)), 1, 0.45f, ShapeMode::Overlay);
    }
}

void draw_list_scrollbar(Painter& p, const PanelLayout& layout, std::size_t visible_count) {
    const std::size_t d = layout.list_rows, n = visible_count;
    // No bar when the whole list fits. This also keeps n - d above 0 for the division below and d
    // at least 1 for the clamp.
    if (d == 0 || n <= d)
        return;
    // The thumb's share of the track is d / n, rounded up and at least one cell: 10 rows of 25
    // give a thumb of 4, and 5 rows of 100 give 1.
    const std::size_t thumb = std::clamp<std::size_t>((d * d + n - 1) / n, 1, d);
    // Maps the scroll range 0 to n - d onto the free track 0 to d - thumb. With 10 rows of 25,
    // first_visible 5 gives offset 2 and the maximum, 15, gives 6, so the thumb ends exactly at
    // the bottom.
    const std::size_t offset = std::min<std::size_t>(layout.first_visible, n - d) * (d - thumb) / (n - d);
    const std::size_t column = layout.x + sat(layout.width, 2);
    OutputBuffer& out = p.out();
    for (std::size_t i = 0; i < d; ++i) {
        out.move_to(cell(column), cell(layout.list_top + i));
        out.set_foreground(offset <= i && i < offset + thumb ? kCyan : kDarkGrey);
        out.print(kVertical);
        out.reset_colors();
    }
    if (p.shapes_on()) {
        // Both shapes are centered in the cell: 0.46 plus half of 0.08 and 0.18 plus half of 0.64
        // each give 0.5.
        p.add_shape(kTrackShape, float(column) + 0.46f, float(layout.list_top), 0.08f, float(d), 1, ShapeMode::Replace);
        p.add_shape(kThumbShape, float(column) + 0.18f, float(layout.list_top + offset), 0.64f, float(thumb), 1,
                    ShapeMode::Replace);
    }
}

void draw_status(Painter& p, const PanelLayout& layout, const FrameInputs& in, const std::vector<std::string>& lines) {
    const std::size_t x = layout.x, inner = sat(layout.width, 2);
    const std::size_t top = layout.list_top + layout.list_rows;
    for (std::size_t k = 0; k < layout.status_lines; ++k)
        p.clear_row(x + 1, top + k, inner);
    const std::size_t count = lines.size();
    // The last scroll position still fills the area: 7 lines in 3 rows stop at 4, even if
    // status_scroll is larger.
    const std::size_t scroll = std::min(sat(count, layout.status_lines), in.status_scroll);
    // A status message fills the area left-aligned over several rows. A pending launch takes
    // precedence over it and, like the case without a status, shows a single centered line.
    if (in.status && !in.pending) {
        const std::size_t end = std::min<std::size_t>(count, scroll + layout.status_lines);
        for (std::size_t line = scroll; line < end; ++line)
            p.draw_status_line(x + 1, top + (line - scroll), inner, lines[line], kYellow);
    } else {
        std::string_view line = scroll < count ? std::string_view(lines[scroll]) : std::string_view();
        p.draw_centered_text(x + 1, top, inner, line, in.pending ? kYellow : kDarkGrey);
    }
}

// The key hints, centred; cut at the inner width when the panel is narrower
// than they are.
void draw_footer(Painter& p, std::size_t width, std::size_t column, std::size_t row, bool pending, bool overflows) {
    static constexpr std::array<Hint, 1> kPendingHints{{{"WAIT", "Launching"}}};
    static constexpr std::array<Hint, 3> kOverflowHints{{{"PGUP/DN", "Read error"}, {"ENTER", "Launch"}, {"ESC", "Close"}}};
    static constexpr std::array<Hint, 3> kHints{{{"ENTER", "Launch"}, {"CTRL J/K", "Move"}, {"ESC", "Close"}}};
    std::span<const Hint> hints = pending ? std::span<const Hint>(kPendingHints)
                                  : overflows ? std::span<const Hint>(kOverflowHints)
                                              : std::span<const Hint>(kHints);
    std::size_t total = 0;
    for (const Hint& hint : hints)
        total += hint.key.size() + hint.label.size() + 5;
    total = sat(total, 2);
    RowClip clip(width, total);
    std::size_t at = sat(width, total) / 2; // cells from `column`
    OutputBuffer& out = p.out();
    for (const Hint& hint : hints) {
        if (clip.cut() && at >= clip.limit()) {
            // The cut falls between two hints: the ellipsis says more follow.
            out.move_to(cell(column + clip.limit()), cell(row));
            out.set_foreground(kGrey);
            out.print(kEllipsis);
            out.reset_colors();
            break;
        }
        const std::size_t start = column + at;
        out.move_to(cell(start), cell(row));
        out.set_background(p.shapes_on() ? kDefaultBackground : kDarkGrey);
        out.set_foreground(kWhite);
        out.bold();
        std::size_t badge = clip.print(out, at, " ");
        badge += clip.print(out, at + badge, hint.key);
        badge += clip.print(out, at + badge, " ");
        out.reset_attributes();
        out.reset_colors();
        out.set_foreground(kGrey);
        std::size_t label = clip.print(out, at + badge, " ");
        clip.print(out, at + badge + label, hint.label);
        out.reset_colors();
        p.add_shape(kBadgeShape, float(start), float(row), float(badge), 1, 1, ShapeMode::Overlay);
        if (clip.ended())
            break;
        at = std::min<std::size_t>(at + hint.key.size() + hint.label.size() + 5, 65535);
    }
}

} // namespace

Result<PanelLayout> render_frame(OutputBuffer& out, terminal::TerminalSize size, const FrameInputs& in,
                                 bool shapes_enabled) {
    const std::uint16_t columns = size.columns, rows = size.rows;
    const std::size_t inner = sat(panel_width(columns), 2);
    // The pending text hides an older status. With neither, the source is empty.
    std::string_view source = in.pending ? kPendingText : in.status ? std::string_view(*in.status) : std::string_view();
    const std::vector<std::string> lines = wrap_status_text(source, inner);
    // Uses the full entry count, not the filtered one, so typing a filter does not change the
    // count the panel is sized from.
    const PanelLayout layout = frame_layout(columns, rows, in.entries.size(), in.selection, lines.size());

    // A pane below either minimum gets just the notice, but the layout is still returned because
    // the caller stores it.
    if (columns < kMinColumns || rows < kMinRows) {
        out.raw(kBeginSync);
        out.move_to(0, 0);
        out.clear_screen();
        out.set_foreground(kYellow);
        out.print(kTooSmallText);
        out.reset_colors();
        out.raw(kEndSync);
        return layout;
    }

    Painter p(out, shapes_enabled);
    out.raw(kBeginSync);
    out.move_to(0, 0);
    out.clear_screen();
    draw_border(p, layout, in.launch_mode == PickerLaunchMode::Elevated);
    draw_filter_line(p, layout, in.filter);
    draw_list(p, layout, in);
    draw_list_scrollbar(p, layout, in.visible.size());
    draw_status(p, layout, in, lines);
    const std::size_t footer_row = layout.list_top + layout.list_rows + layout.status_lines;
    // Measured against the room the pane offers for status text, and decides whether the footer
    // names the scroll keys.
    const bool overflows = lines.size() > status_room(rows, in.entries.size());
    draw_footer(p, inner, std::size_t{layout.x} + 1, footer_row, in.pending, overflows);
    if (shapes_enabled) {
        // Comes after the text, when the drawing helpers have added their shapes, and before
        // kEndSync, so both appear in the same update.
        if (auto written = write_grid_shapes(p.shapes(), out); !written)
            return std::unexpected(written.error());
    }
    out.reset_colors();
    out.reset_attributes();
    out.raw(kEndSync);
    return layout;
}

} // namespace wexen::picker
