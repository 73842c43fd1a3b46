#include "picker/app/panel_draw.h"

#include "picker/app/panel_text.h"
#include "picker/app/screen_model.h"
#include "picker/grid_shapes/grid_shapes.h"

#include <gtest/gtest.h>

namespace wexen::picker {
namespace {

using testing::Cell;
using testing::ScreenModel;
using terminal::OutputBuffer;
using terminal::TerminalSize;

std::string repeat(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}
std::string mv(int column, int row) { return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H"; }
std::string fg(int index) { return "\x1b[38;5;" + std::to_string(index) + "m"; }
const std::string R = "\x1b[0m";

Favorite favorite(std::string name, std::string description = {}, std::string program = "prog") {
    Favorite f;
    f.name = std::move(name);
    f.description = std::move(description);
    f.program = std::move(program);
    return f;
}

std::vector<PickerEntry> entries_of(std::size_t count) {
    std::vector<PickerEntry> entries{DefaultShellEntry{}};
    for (std::size_t i = 1; i < count; ++i)
        entries.push_back(favorite("Favorite " + std::to_string(i), "Description " + std::to_string(i)));
    return entries;
}

std::vector<std::size_t> all_of(const std::vector<PickerEntry>& entries) {
    std::vector<std::size_t> visible(entries.size());
    for (std::size_t i = 0; i < visible.size(); ++i)
        visible[i] = i;
    return visible;
}

// One frame with the given state, rendered into memory.
struct Frame {
    std::vector<PickerEntry> entries = entries_of(1);
    std::vector<std::size_t> visible = all_of(entries);
    std::size_t selection = 0;
    std::string filter;
    PickerLaunchMode mode = PickerLaunchMode::Normal;
    std::optional<std::string> status;
    std::size_t scroll = 0;
    bool pending = false;
    bool shapes = false;

    std::string bytes;
    PanelLayout layout;

    ScreenModel draw(std::uint16_t columns, std::uint16_t rows) {
        FrameInputs inputs{entries, visible, selection, filter, mode, status, scroll, pending};
        OutputBuffer out;
        auto result = render_frame(out, {columns, rows}, inputs, shapes);
        EXPECT_TRUE(result) << (result ? "" : result.error().chain_text());
        if (result)
            layout = *result;
        bytes = out.bytes();
        ScreenModel screen(columns, rows);
        screen.feed(bytes);
        return screen;
    }
};

// Nothing the frame wrote lies outside the panel, and its borders stand where
// the layout puts them on every row.
void expect_inside_panel(const ScreenModel& screen, const PanelLayout& l, const std::string& where) {
    EXPECT_EQ(screen.clipped(), 0u) << where;
    for (std::size_t y = 0; y < screen.rows(); ++y)
        for (std::size_t x = 0; x < screen.columns(); ++x) {
            const bool inside = x >= l.x && x < l.x + l.width && y >= l.y && y < l.y + l.height;
            EXPECT_TRUE(inside || !screen.at(x, y).written) << where << ": written at " << x << "," << y;
        }
    const std::size_t right = l.x + l.width - 1u, bottom = l.y + l.height - 1u;
    EXPECT_EQ(screen.at(l.x, l.y).text + screen.at(right, l.y).text, "╭╮") << where;
    EXPECT_EQ(screen.at(l.x, bottom).text + screen.at(right, bottom).text, "╰╯") << where;
    for (std::size_t y = l.y + 1u; y < bottom; ++y)
        EXPECT_EQ(screen.at(l.x, y).text + screen.at(right, y).text, "││") << where << ": row " << y;
}

TEST(PanelDraw, TooSmallPaneShowsOnlyTheNotice) {
    for (auto [columns, rows] : {std::pair<std::uint16_t, std::uint16_t>{31, 24}, {80, 11}, {10, 3}}) {
        Frame frame;
        frame.shapes = true;
        frame.draw(columns, rows);
        EXPECT_EQ(frame.bytes, "\x1b[?2026h\x1b[1;1H\x1b[2J\x1b[38;5;11mPane picker needs at least 32 columns by 12 "
                               "rows.\x1b[0m\x1b[?2026l")
            << columns << "x" << rows;
        EXPECT_EQ(frame.layout, frame_layout(columns, rows, 1, 0, 1));
    }
}

TEST(PanelDraw, DefaultShellAloneAt80x24IsExactlyThisFrame) {
    std::string expected = "\x1b[?2026h" + mv(0, 0) + "\x1b[2J";
    expected += fg(8) + mv(1, 8) + "╭" + repeat("─", 30) + fg(14) + "\x1b[1m Pane launcher " + R + fg(8) +
                repeat("─", 31) + "╮";
    for (int r = 1; r < 6; ++r)
        expected += mv(1, 8 + r) + "│" + mv(78, 8 + r) + "│";
    expected += mv(1, 14) + "╰" + repeat("─", 76) + "╯" + R;
    expected += mv(2, 9) + R + R + std::string(76, ' ');
    expected += mv(5, 9) + fg(8) + "Type to filter favorites..." + std::string(72 - 27, ' ') + R + R;
    expected += mv(3, 9) + fg(13) + "›" + R;
    expected += mv(2, 10) + R + R + std::string(76, ' ') + mv(2, 11) + R + R + std::string(76, ' ');
    expected += mv(2, 10) + "\x1b[48;2;38;38;52m  " + fg(14) + "\x1b[1mDefault shell" + std::string(15, ' ') + R +
                fg(7) + "   Open the configured Wexen shell" + std::string(9, ' ') + "  " + R;
    expected += mv(2, 12) + R + R + std::string(76, ' ');
    expected += mv(40, 12) + fg(8) + R + R;
    int start = 18;
    for (auto [key, label] : {std::pair<std::string, std::string>{"ENTER", "Launch"}, {"CTRL J/K", "Move"},
                              {"ESC", "Close"}}) {
        expected += mv(start, 13) + "\x1b[48;5;8m" + fg(15) + "\x1b[1m " + key + " " + R + R + fg(7) + " " + label + R;
        start += int(key.size() + label.size()) + 5;
    }
    expected += R + R + "\x1b[?2026l";

    Frame frame;
    frame.draw(80, 24);
    EXPECT_EQ(frame.bytes, expected);
    EXPECT_EQ(frame.layout, (PanelLayout{2, 1, 0, 1, 8, 78, 7, 10}));
}

TEST(PanelDraw, PanelFitsItsLayoutAtEveryPaneSize) {
    for (auto [columns, rows] : {std::pair<std::uint16_t, std::uint16_t>{32, 12}, {80, 24}, {300, 80}, {46, 12}}) {
        for (std::size_t count : {1, 10, 11, 257}) {
            Frame frame;
            frame.entries = entries_of(count);
            frame.visible = all_of(frame.entries);
            ScreenModel screen = frame.draw(columns, rows);
            const PanelLayout& l = frame.layout;
            const std::string where = std::to_string(columns) + "x" + std::to_string(rows) + " with " +
                                      std::to_string(count);
            EXPECT_EQ(screen.at(l.x, l.y).text, "╭") << where;
            EXPECT_EQ(screen.at(l.x + l.width - 1, l.y).text, "╮") << where;
            EXPECT_EQ(screen.at(l.x, l.y + l.height - 1).text, "╰") << where;
            EXPECT_EQ(screen.at(l.x + l.width - 1, l.y + l.height - 1).text, "╯") << where;
            EXPECT_NE(screen.row(l.y).find(" Pane launcher "), std::string::npos) << where;
            EXPECT_EQ(screen.at(l.x + 2, l.y + 1).text, "›") << where;
            const std::size_t name_width = 2 * (l.width - 7u) / 5;
            std::string shell = truncate_text("Default shell", name_width);
            EXPECT_EQ(screen.text(l.x + 3, l.list_top, char_count(shell)), shell) << where;
            std::size_t shown = std::min<std::size_t>(count, l.list_rows);
            if (shown > 1) {
                std::string name = "Favorite " + std::to_string(shown - 1);
                EXPECT_EQ(screen.text(l.x + 3, l.list_top + shown - 1, char_count(truncate_text(name, name_width))),
                          truncate_text(name, name_width))
                    << where;
            }
            const std::size_t footer = l.list_top + l.list_rows + l.status_lines;
            EXPECT_EQ(footer, std::size_t{l.y} + l.height - 2u) << where;
            EXPECT_NE(screen.row(footer).find(" ENTER  Launch"), std::string::npos) << where;
            // The scroll bar sits in the last inner column when the list is longer than its rows.
            const Cell& bar = screen.at(l.x + l.width - 2, l.list_top);
            EXPECT_EQ(bar.text, count > l.list_rows ? "│" : " ") << where;
            // The 44 columns of hints are cut in narrower panels instead of running past them.
            EXPECT_EQ(screen.clipped(), 0u) << where;
        }
    }
}

TEST(PanelDraw, ColumnsCutLongTextWithAnEllipsis) {
    Frame frame;
    frame.entries = {DefaultShellEntry{}, favorite(std::string(40, 'N'), std::string(60, 'd')),
                     favorite(std::string(28, 'M'), std::string(40, 'e'))};
    frame.visible = all_of(frame.entries);
    ScreenModel screen = frame.draw(80, 24);
    const auto& l = frame.layout;
    EXPECT_EQ(screen.text(l.x + 3, l.list_top + 1, 28 + 3 + 40 + 2),
              std::string(27, 'N') + "…   " + std::string(39, 'd') + "…  ");
    EXPECT_EQ(screen.text(l.x + 3, l.list_top + 2, 28 + 3 + 40 + 2),
              std::string(28, 'M') + "   " + std::string(40, 'e') + "  ");
}

TEST(PanelDraw, FavoriteTextCannotWriteEscapeSequences) {
    Frame frame;
    frame.entries = {DefaultShellEntry{}, favorite("a\x1b]777;wexen;1;pane-controls;release\x1b\\b", "",
                                                   "x\x1b[2J\x07y")};
    frame.visible = all_of(frame.entries);
    frame.filter = "\x1b[31m";
    frame.status = "bad\x1b[?1049l";
    frame.visible = {0, 1};
    ScreenModel screen = frame.draw(80, 24);
    EXPECT_TRUE(screen.osc().empty());
    for (const std::string& mode : screen.modes())
        EXPECT_TRUE(mode == "?2026h" || mode == "?2026l") << mode;
    const std::size_t row = frame.layout.list_top + 1;
    EXPECT_EQ(screen.text(frame.layout.x + 3, row, 28), "a ]777;wexen;1;pane-control…");
    EXPECT_NE(screen.find(row, "x [2J y"), std::string::npos);
    EXPECT_NE(screen.row(frame.layout.y + 1).find("  [31m"), std::string::npos);
}

TEST(PanelDraw, ScrollBarThumbFollowsTheSelection) {
    Frame frame;
    frame.entries = entries_of(25);
    frame.visible = all_of(frame.entries);
    frame.selection = 24;
    frame.shapes = true;
    ScreenModel screen = frame.draw(80, 24);
    const auto& l = frame.layout;
    ASSERT_EQ(l.first_visible, 15u);
    for (std::size_t i = 0; i < 10; ++i) {
        const Cell& bar = screen.at(l.x + 76, l.list_top + i);
        EXPECT_EQ(bar.foreground, (i >= 6 && i < 10) ? "38;5;14" : "38;5;8") << i;
    }
    ASSERT_EQ(screen.osc().size(), 1u);
    const std::string& shapes = screen.osc()[0];
    EXPECT_NE(shapes.find("roundrect,x=77.46,y=6,w=0.08,h=10,r=1:1:1:1,color=#585b70,mode=replace|"
                          "roundrect,x=77.18,y=12,w=0.64,h=4,r=1:1:1:1,color=#89b4fa,mode=replace"),
              std::string::npos)
        << shapes;
}

TEST(PanelDraw, ShapesReplaceBackgroundsOnlyWhenSwitchedOn) {
    Frame off;
    off.entries = entries_of(3);
    off.visible = all_of(off.entries);
    ScreenModel plain = off.draw(80, 24);
    EXPECT_TRUE(plain.osc().empty());
    const auto& l = off.layout;
    EXPECT_EQ(plain.at(l.x + 1, l.list_top).background, "48;2;38;38;52");
    const std::size_t footer = l.list_top + l.list_rows + l.status_lines;
    std::size_t badge = plain.row(footer).find(" ENTER ");
    EXPECT_EQ(plain.at(badge, footer).background, "48;5;8");

    Frame on = off;
    on.shapes = true;
    ScreenModel shaped = on.draw(80, 24);
    EXPECT_EQ(shaped.at(l.x + 1, l.list_top).background, "");
    EXPECT_EQ(shaped.at(badge, footer).background, "");
    ASSERT_EQ(shaped.osc().size(), 1u);
    EXPECT_EQ(shaped.osc()[0],
              "777;wexen;1;shapes;roundrect,x=2,y=10,w=75,h=1,r=0.45:0.45:0.45:0.45,color=#262634,mode=overlay|"
              "roundrect,x=18,y=14,w=7,h=1,r=1:1:1:1,color=#3f3f4e,mode=overlay|"
              "roundrect,x=34,y=14,w=10,h=1,r=1:1:1:1,color=#3f3f4e,mode=overlay|"
              "roundrect,x=51,y=14,w=5,h=1,r=1:1:1:1,color=#3f3f4e,mode=overlay");
    // The shapes come after all text and before the end of the synchronized update.
    EXPECT_TRUE(on.bytes.ends_with("\x1b\\\x1b[0m\x1b[0m\x1b[?2026l"));
}

TEST(PanelDraw, ElevatedTitleCarriesTheAdministratorMark) {
    Frame frame;
    frame.mode = PickerLaunchMode::Elevated;
    ScreenModel screen = frame.draw(80, 24);
    const auto& l = frame.layout;
    std::string top = screen.row(l.y);
    std::string expected = "╭" + repeat("─", 22) + " Pane launcher  | Administrator " + repeat("─", 22) + "╮";
    EXPECT_EQ(top.substr(top.find("╭")), expected + " ");
    std::size_t mark = l.x + 1 + 22 + 15 + 3;
    EXPECT_EQ(screen.at(mark, l.y).foreground, "38;2;250;179;135");
    EXPECT_TRUE(screen.at(mark, l.y).bold);
}

TEST(PanelDraw, PendingLaunchShowsOnlyTheWaitHint) {
    Frame frame;
    frame.pending = true;
    frame.status = "ignored while pending";
    ScreenModel screen = frame.draw(80, 24);
    const auto& l = frame.layout;
    const std::size_t status_row = l.list_top + l.list_rows;
    std::size_t at = screen.find(status_row, "Starting selected process...");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(at, 2u + (76 - 28) / 2);
    EXPECT_EQ(screen.at(at, status_row).foreground, "38;5;11");
    std::string footer = screen.row(status_row + 1);
    EXPECT_NE(footer.find(" WAIT  Launching"), std::string::npos);
    EXPECT_EQ(footer.find("ENTER"), std::string::npos);
}

TEST(PanelDraw, LongStatusScrollsAndAsksForPaging) {
    Frame frame;
    frame.entries = entries_of(10);
    frame.visible = all_of(frame.entries);
    std::string status;
    for (int i = 0; i < 30; ++i)
        status += "line " + std::to_string(i) + "\n";
    frame.status = status; // 31 lines with the last empty one
    frame.scroll = 5;
    ScreenModel screen = frame.draw(80, 24);
    const auto& l = frame.layout;
    EXPECT_EQ(l.status_lines, 17u);
    EXPECT_EQ(l.list_rows, 1u);
    const std::size_t top = l.list_top + l.list_rows;
    EXPECT_EQ(screen.text(2, top, 7), "line 5 ");
    EXPECT_EQ(screen.at(2, top).foreground, "38;5;11");
    EXPECT_EQ(screen.text(2, top + 16, 7), "line 21");
    EXPECT_NE(screen.row(top + 17).find(" PGUP/DN  Read error"), std::string::npos);

    frame.scroll = 1000; // clamped to the last page
    screen = frame.draw(80, 24);
    EXPECT_EQ(screen.text(2, top, 7), "line 14");
}

TEST(PanelDraw, EmptyListSaysSoAndKeepsItsHeight) {
    Frame frame;
    frame.entries = entries_of(6);
    frame.visible = {};
    frame.filter = "zz";
    ScreenModel screen = frame.draw(80, 24);
    EXPECT_EQ(frame.layout.list_rows, 6u);
    EXPECT_NE(screen.row(frame.layout.list_top).find("No matching favorites"), std::string::npos);
    EXPECT_NE(screen.row(frame.layout.y + 1).find("› zz"), std::string::npos);
}

TEST(PanelDraw, NarrowPanelsDrawEveryRowInsideThePanel) {
    struct State {
        const char* name;
        std::optional<std::string> status;
        bool pending;
    };
    std::string long_status;
    for (int i = 0; i < 12; ++i)
        long_status += "line " + std::to_string(i) + "\n";
    const State states[] = {{"plain", std::nullopt, false},
                            {"overflowing status", long_status, false},
                            {"pending", std::nullopt, true},
                            {"status wider than the panel", std::string(70, 's'), false}};
    for (auto [columns, rows] : {std::pair<std::uint16_t, std::uint16_t>{32, 12}, {40, 14}})
        for (PickerLaunchMode mode : {PickerLaunchMode::Normal, PickerLaunchMode::Elevated})
            for (const State& state : states) {
                Frame frame;
                frame.entries = entries_of(12);
                frame.visible = all_of(frame.entries);
                frame.mode = mode;
                frame.status = state.status;
                frame.pending = state.pending;
                ScreenModel screen = frame.draw(columns, rows);
                expect_inside_panel(screen, frame.layout,
                                    std::to_string(columns) + "x" + std::to_string(rows) + " " + state.name +
                                        (mode == PickerLaunchMode::Elevated ? " elevated" : ""));
            }
}

TEST(PanelDraw, TitleAndHintsWiderThanThePanelAreCut) {
    struct Case {
        std::uint16_t columns;
        PickerLaunchMode mode;
        bool overflowing;
        std::string top, footer;
    };
    const Case cases[] = {
        {32, PickerLaunchMode::Elevated, false, "╭ Pane launcher  | Administr…╮", " ENTER  Launch   CTRL J/K  …"},
        {32, PickerLaunchMode::Normal, true, "╭" + repeat("─", 6) + " Pane launcher " + repeat("─", 7) + "╮",
         " PGUP/DN  Read error   ENTE…"},
        {37, PickerLaunchMode::Normal, false, "╭" + repeat("─", 9) + " Pane launcher " + repeat("─", 9) + "╮",
         " ENTER  Launch   CTRL J/K  Move …"},
        {40, PickerLaunchMode::Elevated, false, "╭── Pane launcher  | Administrator ──╮",
         " ENTER  Launch   CTRL J/K  Move   E…"},
    };
    for (const Case& c : cases) {
        Frame frame;
        frame.entries = entries_of(3);
        frame.visible = all_of(frame.entries);
        frame.mode = c.mode;
        if (c.overflowing)
            frame.status = repeat("x\n", 12);
        ScreenModel screen = frame.draw(c.columns, 14);
        const auto& l = frame.layout;
        const std::string where = std::to_string(c.columns) + " columns";
        EXPECT_EQ(screen.text(l.x, l.y, l.width), c.top) << where;
        EXPECT_EQ(screen.text(l.x + 1, l.y + l.height - 2, l.width - 2u), c.footer) << where;
    }

    // A badge that is cut has a shape as wide as what is left of it.
    Frame frame;
    frame.entries = entries_of(3);
    frame.visible = all_of(frame.entries);
    frame.shapes = true;
    ScreenModel screen = frame.draw(40, 14);
    ASSERT_EQ(screen.osc().size(), 1u);
    EXPECT_TRUE(screen.osc()[0].ends_with("|roundrect,x=35,y=9,w=3,h=1,r=1:1:1:1,color=#3f3f4e,mode=overlay"))
        << screen.osc()[0];
}

TEST(PanelDraw, HintsThatFitStayAsTheyAre) {
    // 48 columns: a panel of 46 whose inner 44 columns hold the hints exactly.
    Frame frame;
    frame.mode = PickerLaunchMode::Elevated;
    ScreenModel screen = frame.draw(48, 24);
    const auto& l = frame.layout;
    ASSERT_EQ(l.width, 46u);
    EXPECT_EQ(screen.text(l.x + 1, l.y + l.height - 2, 44), " ENTER  Launch   CTRL J/K  Move   ESC  Close");
    EXPECT_EQ(screen.text(l.x, l.y, l.width), "╭" + repeat("─", 6) + " Pane launcher  | Administrator " +
                                                  repeat("─", 6) + "╮");
}

TEST(PanelDraw, WideAndCombiningTextIsMeasuredInCells) {
    const std::string cjk = repeat("日", 20);        // 40 cells
    const std::string rocket = "\U0001F680";         // one emoji, two cells
    const std::string accented = repeat("e\u0301", 30); // 30 cells of e and a combining acute
    Frame frame;
    frame.entries = {DefaultShellEntry{},
                     favorite(cjk, repeat(rocket, 30)),
                     favorite("a" + cjk, "x" + repeat(rocket, 30)),
                     favorite(accented, accented),
                     favorite("ビルド", "日本語の説明")};
    frame.visible = all_of(frame.entries);
    frame.filter = repeat("日", 40);
    frame.status = "設定" + repeat("エラー", 15);
    for (auto [columns, rows] : {std::pair<std::uint16_t, std::uint16_t>{80, 24}, {32, 12}, {40, 14}}) {
        for (PickerLaunchMode mode : {PickerLaunchMode::Normal, PickerLaunchMode::Elevated}) {
            frame.mode = mode;
            ScreenModel screen = frame.draw(columns, rows);
            expect_inside_panel(screen, frame.layout, std::to_string(columns) + "x" + std::to_string(rows));
        }
    }

    ScreenModel screen = frame.draw(80, 24);
    const auto& l = frame.layout;
    const std::size_t name = l.x + 3u, detail = name + 28 + 3;
    auto row = [&](std::size_t i) { return l.list_top + i; };
    // A two-cell character that would cross the cut is left out: the cut
    // leaves a blank cell instead of splitting it.
    EXPECT_EQ(screen.text(name, row(1), 28), repeat("日", 13) + "… ");
    EXPECT_EQ(screen.text(detail, row(1), 40), repeat(rocket, 19) + "… ");
    EXPECT_EQ(screen.text(name, row(2), 28), "a" + repeat("日", 13) + "…");
    EXPECT_EQ(screen.text(detail, row(2), 40), "x" + repeat(rocket, 19) + "…");
    // Combining marks take no cell of their own.
    EXPECT_EQ(screen.text(name, row(3), 28), repeat("e\u0301", 27) + "…");
    EXPECT_EQ(screen.text(detail, row(3), 40), accented + repeat(" ", 10));
    // Short wide text is padded to the column in cells.
    EXPECT_EQ(screen.text(name, row(4), 28 + 3 + 12), "ビルド" + repeat(" ", 22 + 3) + "日本語の説明");
    // The filter line and the wrapped status keep to the inner width.
    EXPECT_EQ(screen.text(l.x + 4, l.y + 1, 72), repeat("日", 35) + "… ");
    const std::size_t status = l.list_top + l.list_rows;
    EXPECT_EQ(screen.text(l.x + 1, status, 76), "設定" + repeat("エラー", 12));
    EXPECT_EQ(screen.text(l.x + 1, status + 1, 76), repeat("エラー", 3) + repeat(" ", 58));
}

} // namespace
} // namespace wexen::picker
