#include "settings/ui/controls/line_label.h"

#include "settings/ui/controls/ui_test_support.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace wexen::settings {
namespace {

const std::vector<QString> kTexts = {
    "",
    "Setting 17",
    "Default profile",
    "Two\nlines",
    "A\ttab & an ampersand",
    QString::fromUtf8("\u05E2\u05D1\u05E8\u05D9\u05EA and \u4E2D\u6587"),
    "<b>not bold</b>",
};

// What a label may be given after it is made; some make QLabel measure it.
const std::vector<std::pair<const char*, std::function<void(QLabel&)>>> kDressings = {
    {"as made", [](QLabel&) {}},
    {"demibold 15",
     [](QLabel& label) {
         QFont font = label.font();
         font.setWeight(QFont::DemiBold);
         font.setPixelSize(15);
         label.setFont(font);
     }},
    {"right aligned", [](QLabel& label) { label.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
    {"contents margins", [](QLabel& label) { label.setContentsMargins(4, 3, 6, 2); }},
    {"minimum size", [](QLabel& label) { label.setMinimumSize(50, 30); }},
    {"margin", [](QLabel& label) { label.setMargin(3); }},
    {"indent", [](QLabel& label) { label.setIndent(7); }},
    {"frame", [](QLabel& label) { label.setFrameStyle(QFrame::Box); }},
    {"word wrap", [](QLabel& label) { label.setWordWrap(true); }},
};

TEST(LineLabel, MeasuresAsAPlainLabel) {
    testing::TestApp();
    for (const QString& text : kTexts) {
        for (const auto& [name, dress] : kDressings) {
            SCOPED_TRACE((text + " / " + name).toStdString());
            QLabel reference;
            reference.setTextFormat(Qt::PlainText);
            reference.setText(text);
            LineLabel label(text);
            dress(reference);
            dress(label);
            EXPECT_EQ(label.sizeHint(), reference.sizeHint());
            EXPECT_EQ(label.minimumSizeHint(), reference.minimumSizeHint());
            EXPECT_EQ(label.heightForWidth(40), reference.heightForWidth(40));
        }
    }
}

TEST(LineLabel, ANewTextFontOrMarginMeasuresAgain) {
    testing::TestApp();
    QLabel reference;
    reference.setTextFormat(Qt::PlainText);
    reference.setText("Short");
    LineLabel label("Short");
    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(label.sizeHint(), reference.sizeHint());
        EXPECT_EQ(label.minimumSizeHint(), reference.minimumSizeHint());
    };
    same("first");
    label.setText("A much longer label");
    reference.setText("A much longer label");
    same("text");
    for (std::size_t step : {1, 3, 2}) { // font, contents margins, alignment
        kDressings[step].second(label);
        kDressings[step].second(reference);
        same(kDressings[step].first);
    }
}

} // namespace
} // namespace wexen::settings
