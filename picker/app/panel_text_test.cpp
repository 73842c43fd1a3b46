#include "picker/app/panel_text.h"

#include <gtest/gtest.h>

namespace wexen::picker {
namespace {

TEST(PanelText, TruncatesByCharacters) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"Build", 5, "Build"},
        {"Builder", 5, "Buil\xe2\x80\xa6"},
        {"abc", 0, "\xe2\x80\xa6"},
        {"", 0, ""},
        {"a", 1, "a"},
        {"ab", 1, "\xe2\x80\xa6"},
        {"\xc3\xa9t\xc3\xa9s", 4, "\xc3\xa9t\xc3\xa9s"},
        {"\xc3\xa9t\xc3\xa9s!", 4, "\xc3\xa9t\xc3\xa9\xe2\x80\xa6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncate_text(c.text, c.max), c.shown) << c.text << " at " << c.max;
    }
    EXPECT_EQ(char_count("\xc3\xa9t\xe2\x80\xa6"), 3u);
}

TEST(PanelText, TruncatesByCells) {
    const std::string ji = "\xe6\x97\xa5";          // 日, two cells
    const std::string acute = "e\xcc\x81";           // e and a combining acute, one cell
    const std::string rocket = "\xf0\x9f\x9a\x80"; // two cells
    struct Case {
        std::string text;
        std::size_t max;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {ji + ji, 4, ji + ji},
        {ji + ji + ji, 4, ji + "\xe2\x80\xa6"},        // 3 cells: 日… and no half character
        {ji + ji + ji, 5, ji + ji + "\xe2\x80\xa6"},
        {"a" + ji + ji, 4, "a" + ji + "\xe2\x80\xa6"},
        {ji, 1, "\xe2\x80\xa6"},
        {acute + acute + acute, 3, acute + acute + acute},
        {acute + acute + acute + "x", 3, acute + acute + "\xe2\x80\xa6"},
        {rocket + "ab", 3, rocket + "\xe2\x80\xa6"},
        {"\xcc\x81", 0, "\xcc\x81"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(truncate_text(c.text, c.max), c.shown) << c.text << " at " << c.max;
    EXPECT_EQ(cell_count(ji + acute + rocket + "a"), 6u);
    EXPECT_EQ(cell_count("a\xff" "b"), 3u); // a stray byte takes one cell
    EXPECT_EQ(take_cells(ji + acute + ji, 3), ji + acute);
}

TEST(PanelText, WrapsWideTextByCells) {
    const std::string ji = "\xe6\x97\xa5", acute = "e\xcc\x81";
    EXPECT_EQ(wrap_status_text(ji + ji + ji + ji + ji, 5), (std::vector<std::string>{ji + ji, ji + ji, ji}));
    EXPECT_EQ(wrap_status_text("ab" + ji + "c", 3), (std::vector<std::string>{"ab", ji + "c"}));
    EXPECT_EQ(wrap_status_text(acute + acute + acute, 2), (std::vector<std::string>{acute + acute, acute}));
}

TEST(PanelText, WrapsStatusText) {
    struct Case {
        std::string text;
        std::size_t width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a\r\r\nb\tc", 10, {"a", "b    c"}},
        {"", 10, {""}},
        {"abcdef", 3, {"abc", "def"}},
        {"abcdefg", 3, {"abc", "def", "g"}},
        {"ab\n", 3, {"ab", ""}},
        {"\n\n", 3, {"", "", ""}},
        {"abc", 0, {"a", "b", "c"}},
        {"a\tb", 3, {"a  ", "  b"}},
        {"x\x1b[2Jy", 10, {"x [2Jy"}},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
        {"a\xc2\x9b" "b", 10, {"a b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrap_status_text(c.text, c.width), c.lines) << c.text;
}

TEST(PanelText, BlanksControlCharacters) {
    EXPECT_EQ(blank_controls("a\x1b]0;x\x07z\tq\x7f\xc2\x9b\xc2\xa0\xe2\x80\xa6"),
              "a ]0;x z q  \xc2\xa0\xe2\x80\xa6");
}

} // namespace
} // namespace wexen::picker
