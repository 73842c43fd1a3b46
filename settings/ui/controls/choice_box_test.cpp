#include "settings/ui/controls/choice_box.h"

#include "settings/ui/controls/ui_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace wexen::settings {
namespace {

// Boxes as the form and the window make them, and as they may change later.
const std::vector<std::pair<const char*, std::function<void(QComboBox&)>>> kBoxes = {
    {"empty", [](QComboBox&) {}},
    {"choices", [](QComboBox& box) { box.addItems({"first", "second", "a much longer third choice"}); }},
    {"placeholder", [](QComboBox& box) {
         box.addItem("on");
         box.setPlaceholderText("Nothing chosen yet, and longer");
     }},
    {"larger font", [](QComboBox& box) {
         box.addItems({"small", "big"});
         QFont font = box.font();
         font.setPixelSize(20);
         box.setFont(font);
     }},
    {"minimum contents length", [](QComboBox& box) {
         box.addItems({"x", "y"});
         box.setMinimumContentsLength(12);
     }},
    {"items added after both hints", [](QComboBox& box) {
         box.addItems({"short"});
         (void)box.sizeHint();
         (void)box.minimumSizeHint();
         box.addItem("a longer item that QComboBox does not measure again");
     }},
};

TEST(ChoiceBoxTest, HintsAsAComboBox) {
    testing::TestApp();
    for (const auto& [name, dress] : kBoxes) {
        SCOPED_TRACE(name);
        QComboBox plain;
        ChoiceBox mine;
        dress(plain);
        dress(mine);
        EXPECT_EQ(mine.sizeHint(), plain.sizeHint());
        EXPECT_EQ(mine.minimumSizeHint(), plain.minimumSizeHint());
    }
}

} // namespace
} // namespace wexen::settings
