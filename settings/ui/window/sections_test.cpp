#include "settings/ui/window/sections.h"

#include "settings/backend/errors.h"

#include <gtest/gtest.h>

namespace wexen::settings {
namespace {

TEST(Label, Table) {
    const std::pair<std::string, std::string> rows[] = {
        {"osc52_write", "OSC 52 clipboard writes"},
        {"osc52_max_bytes", "OSC 52 size limit"},
        {"args", "Arguments"},
        {"Args", "Args"},
        {"line_height", "Line height"},
        {"window", "Window"},
        {"inactive_pane_dim_alpha", "Inactive pane dim alpha"},
        {"font_URL", "Font URL"},  // the rest is not otherwise changed
        {"_x", "_x"},
        {"x", "X"},
        {"\xC3\xA9t\xC3\xA9_mode", "\xC3\x89t\xC3\xA9 mode"},  // été_mode -> Été mode
        {"\xC3\x9F_x", "\xC3\x9F x"},  // ß has no single upper-case character
        {"9lives", "9lives"},
    };
    for (const auto& [key, label] : rows)
        EXPECT_EQ(Label(key), label) << key;
    EXPECT_THROW(Label(""), ArgumentError);
}

TEST(Sections, TableInNavigationOrder) {
    const std::string keys[] = {"window", "terminal", "clipboard", "panes",
                                "picker", "keybindings", "effects"};
    const char32_t glyphs[] = {0xE737, 0xE756, 0xE77F, 0xE8A9, 0xE8B7, 0xE765, 0xE790};
    ASSERT_EQ(Sections().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(Sections()[i].key, keys[i]);
        EXPECT_EQ(SectionGlyph(keys[i]), glyphs[i]);
        EXPECT_EQ(SectionDescription(keys[i]), Sections()[i].description);
    }
    EXPECT_EQ(SectionDescription("panes"),
              "Split resizing and how active and inactive panes are presented.");
}

TEST(Sections, UnknownKeyIsInvalidData) {
    for (const std::string key : {"Window", "favorite", "", "window "}) {
        try {
            SectionGlyph(key);
            FAIL() << key;
        } catch (const InvalidDataError& error) {
            EXPECT_EQ(error.Message(), "Unknown settings section: " + key + ".");
        }
        EXPECT_THROW(SectionDescription(key), InvalidDataError);
    }
}

} // namespace
} // namespace wexen::settings
