#include "picker/terminal/cell_width.h"

#include <gtest/gtest.h>

namespace wexen::picker::terminal {
namespace {

TEST(CellWidth, OfSingleCharacters) {
    struct Case {
        char32_t character;
        int cells;
        const char* what;
    };
    const Case cases[] = {
        {U'a', 1, "ASCII letter"},
        {U' ', 1, "blank"},
        {U'\u00e9', 1, "precomposed e acute"},
        {U'\u2026', 1, "ellipsis (East Asian Ambiguous)"},
        {U'\u2500', 1, "box drawing (East Asian Ambiguous)"},
        {U'\u203a', 1, "the filter prompt"},
        {U'\uff71', 1, "halfwidth katakana"},
        {U'\u263a', 1, "emoji shown as text by default"},
        {U'\u00ad', 1, "soft hyphen"},
        {U'\u0903', 1, "spacing combining mark"},
        {U'\u65e5', 2, "CJK ideograph (Wide)"},
        {U'\ud55c', 2, "Hangul syllable (Wide)"},
        {U'\u3000', 2, "ideographic space (Fullwidth)"},
        {U'\uff21', 2, "fullwidth Latin A"},
        {U'\U0001f600', 2, "emoji with emoji presentation"},
        {U'\U0001f680', 2, "rocket"},
        {U'\u0301', 0, "combining acute accent"},
        {U'\u20dd', 0, "combining enclosing circle"},
        {U'\ufe0f', 0, "variation selector 16"},
        {U'\u200d', 0, "zero width joiner"},
        {U'\u200b', 0, "zero width space"},
        {U'\u1161', 0, "Hangul medial vowel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cell_width(c.character), c.cells) << c.what;
}

} // namespace
} // namespace wexen::picker::terminal
