#include "settings/ui/controls/wrapped_label.h"

#include "settings/ui/controls/ui_test_support.h"

#include <QImage>
#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace wexen::settings {
namespace {

// A word-wrapped plain-text QLabel: what the wrapped label must look like.
std::unique_ptr<QLabel> ReferenceLabel(const QString& text) {
    auto label = std::make_unique<QLabel>();
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    return label;
}

void Dress(QLabel& label, int pixelSize) {
    QFont font = label.font();
    font.setPixelSize(pixelSize);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(90, 30, 160));
    label.setPalette(palette);
}

QImage Picture(QLabel& label, QSize size) {
    label.resize(size);
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

const std::vector<QString> kTexts = {
    "",
    "Short.",
    "Width of a new window in character cells, which wraps onto a second line when the window is narrow.",
    "Two\nlines\rand more",
    "Averyveryveryverylongwordwithoutanybreak and more",
    "<b>not bold</b> &amp; <img src=x>",
    // Where breaking at no width and at a wide one could measure words apart.
    QString::fromUtf8("A non\u00A0breaking space in one help line."),
    QString::fromUtf8("Path /usr/local/share/wexen-terminal/themes and key-value pairs, e.g. a=b."),
    QString::fromUtf8("Mixed \u05E2\u05D1\u05E8\u05D9\u05EA \u05D5\u05E2\u05D5\u05D3 text, \u4E2D\u6587\u6587\u5B57"
                      "\u4E5F\u5728\u8FD9\u91CC and \U0001F600 an emoji."),
};

TEST(WrappedLabel, MeasuresAndPaintsAsAWordWrappedLabel) {
    testing::TestApp();
    for (const QString& text : kTexts) {
        for (int pixelSize : {12, 15}) {
            SCOPED_TRACE((text + " @" + QString::number(pixelSize)).toStdString());
            auto reference = ReferenceLabel(text);
            WrappedLabel label(text);
            Dress(*reference, pixelSize);
            Dress(label, pixelSize);
            EXPECT_EQ(label.sizeHint(), reference->sizeHint());
            EXPECT_EQ(label.minimumSizeHint(), reference->minimumSizeHint());
            EXPECT_EQ(label.hasHeightForWidth(), reference->hasHeightForWidth());
            // Widening and then narrowing: a measure made at one width
            // serves the widths its lines fit, and no others.
            for (int width : {0, 1, 40, 90, 160, 333, 800, QWIDGETSIZE_MAX, 800, 500, 333, 320, 300, 160, 90, 41, 1}) {
                SCOPED_TRACE(width);
                EXPECT_EQ(label.heightForWidth(width), reference->heightForWidth(width));
            }
            // Laid out at its height, taller (centred) and too short (clipped).
            for (int width : {70, 160, 500}) {
                const int height = reference->heightForWidth(width);
                for (int shown : {height, height + 9, height / 2}) {
                    SCOPED_TRACE(QString("%1x%2").arg(width).arg(shown).toStdString());
                    EXPECT_EQ(Picture(label, {width, shown}), Picture(*reference, {width, shown}));
                }
            }
        }
    }
}

TEST(WrappedLabel, ANewTextFontOrMarginMeasuresAgain) {
    testing::TestApp();
    auto reference = ReferenceLabel("Short.");
    WrappedLabel label("Short.");
    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(label.heightForWidth(60), reference->heightForWidth(60));
        EXPECT_EQ(label.sizeHint(), reference->sizeHint());
        EXPECT_EQ(Picture(label, {60, 80}), Picture(*reference, {60, 80}));
    };
    same("first");
    const QString longer = "A much longer text that needs several lines at this width.";
    label.setText(longer);
    reference->setText(longer);
    same("text");
    Dress(label, 17);
    Dress(*reference, 17);
    same("font");
    label.setContentsMargins(4, 3, 6, 2);
    reference->setContentsMargins(4, 3, 6, 2);
    same("margins");
    label.setEnabled(false);
    reference->setEnabled(false);
    same("disabled");
}

TEST(WrappedLabel, StaysPlainText) {
    testing::TestApp();
    WrappedLabel label("<b>x</b>");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), "<b>x</b>");
    EXPECT_TRUE(label.wordWrap());
}

} // namespace
} // namespace wexen::settings
