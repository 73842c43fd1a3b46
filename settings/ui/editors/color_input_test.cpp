#include "settings/ui/editors/color_input.h"

#include <QTest>

#include "settings/ui/editors/editor_test_support.h"

using namespace wexen::settings;
using namespace wexen::settings::testing;

namespace {

class ColorInputTest : public EditorTest {
protected:
    ColorInput* Build(const char* input) {
        field_ = Field().Key("foreground").Type("color").Input(input).Make();
        return Own(new ColorInput(host, field_, "Foreground"));
    }
    void Click(const char* suffix) {
        auto* button = Find<QPushButton>(QString("terminal.foreground") + suffix);
        ASSERT_NE(button, nullptr);
        button->click();
    }
    std::shared_ptr<SettingsField> field_;
};

TEST_F(ColorInputTest, ParseColorReadsEitherCaseAndNamesTheTextItRefuses) {
    QColor color = ParseColor("#1a2B3c");
    EXPECT_EQ(color, QColor(0x1A, 0x2B, 0x3C));
    EXPECT_EQ(color.alpha(), 255);
    for (const char* bad : {"#FFF", "FFFFFF", "#FFFFFFF", "#FFFFFG", ""}) {
        try {
            ParseColor(bad);
            ADD_FAILURE() << bad;
        } catch (const InvalidDataError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Invalid RGB color: ") + bad + ".");
        }
    }
}

TEST_F(ColorInputTest, AStoredTextThatIsNoColourStopsTheCard) {
    for (const char* bad : {"#abc", "abcdef", "#abcdef0", "#abcdeg"}) {
        auto field = Field().Key("foreground").Type("color").Input(bad).Make();
        EXPECT_EQ(InvalidDataMessage([&] { return new ColorInput(host, field, "Foreground"); }),
                  std::string("Invalid RGB color: ") + bad + ".");
    }
}

TEST_F(ColorInputTest, DefaultColourShowsThemeDefaultAndThePickerOpensOnWhite) {
    auto* editor = Build("");
    EXPECT_EQ(editor->ShownText(), "Theme/default");
    EXPECT_EQ(editor->SwatchColor().alpha(), 0);
    editor->show();
    editor->click(); // a click opens the flyout
    EXPECT_TRUE(editor->ColorFlyout()->isVisible());
    EXPECT_EQ(editor->Picker()->currentColor(), QColor(Qt::white));
    EXPECT_TRUE(host.writes.empty());

    Click(".ApplyColor");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].input, "#FFFFFF");
    EXPECT_EQ(*field_->Input, "#FFFFFF");
    EXPECT_FALSE(editor->ColorFlyout()->isVisible());
    EXPECT_EQ(editor->ShownText(), "#FFFFFF");
    EXPECT_EQ(editor->SwatchColor(), QColor(Qt::white));
}

TEST_F(ColorInputTest, LowerCaseColourIsShownAsStoredAndWrittenBackInUpperCase) {
    auto* editor = Build("#1a2b3c");
    EXPECT_EQ(editor->ShownText(), "#1a2b3c");
    EXPECT_EQ(editor->SwatchColor(), QColor(0x1A, 0x2B, 0x3C));
    editor->OpenFlyout();
    EXPECT_EQ(editor->Picker()->currentColor(), QColor(0x1A, 0x2B, 0x3C));
    Click(".ApplyColor");
    EXPECT_EQ(*field_->Input, "#1A2B3C");
    EXPECT_EQ(editor->ShownText(), "#1A2B3C");
}

TEST_F(ColorInputTest, ThePickedColourIsWrittenWithoutItsAlpha) {
    auto* editor = Build("#000000");
    editor->OpenFlyout();
    editor->Picker()->setCurrentColor(QColor(0xAB, 0x01, 0xEF, 0x40));
    Click(".ApplyColor");
    EXPECT_EQ(*field_->Input, "#AB01EF");
}

TEST_F(ColorInputTest, UseDefaultWritesTheEmptyTextAndCancelWritesNothing) {
    auto* editor = Build("#102030");
    editor->OpenFlyout();
    editor->Picker()->setCurrentColor(QColor(Qt::red));
    Click(".CancelColor");
    EXPECT_FALSE(editor->ColorFlyout()->isVisible());
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(*field_->Input, "#102030");

    editor->OpenFlyout(); // the same flyout again, on the stored colour
    EXPECT_EQ(editor->Picker()->currentColor(), QColor(0x10, 0x20, 0x30));
    editor->ColorFlyout()->hide(); // closed some other way: nothing written
    EXPECT_TRUE(host.writes.empty());

    editor->OpenFlyout();
    Click(".UseDefault");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].input, "");
    EXPECT_EQ(editor->ShownText(), "Theme/default");
    EXPECT_EQ(editor->SwatchColor().alpha(), 0);
}

TEST_F(ColorInputTest, EscapeClosesTheFlyoutWithoutWritingAndThePickerComesBack) {
    auto* editor = Build("#102030");
    editor->OpenFlyout();
    QTest::keyClick(editor->Picker(), Qt::Key_Escape);
    EXPECT_FALSE(editor->ColorFlyout()->isVisible());
    EXPECT_TRUE(host.writes.empty());
    editor->OpenFlyout();
    EXPECT_TRUE(editor->Picker()->isVisible());
    QTest::keyClick(Find<QPushButton>("terminal.foreground.ApplyColor"), Qt::Key_Escape);
    EXPECT_FALSE(editor->ColorFlyout()->isVisible());
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(ColorInputTest, AWriteIgnoredByTheWindowLeavesTheShownColour) {
    auto* editor = Build("#102030");
    host.suppressed = true;
    editor->OpenFlyout();
    Click(".UseDefault");
    EXPECT_EQ(editor->ShownText(), "#102030");
}

TEST_F(ColorInputTest, FlyoutControlsCarryTheirIdsNamesAndStyles) {
    Build("");
    auto* picker = Find<QColorDialog>("terminal.foreground.ColorPicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->accessibleName(), "Foreground color");
    EXPECT_FALSE(picker->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(Find<QPushButton>("terminal.foreground.ApplyColor")->text(), "Use color");
    EXPECT_EQ(Find<QPushButton>("terminal.foreground.ApplyColor")->property("wexenStyle").toString(),
              "AccentButtonStyle");
    EXPECT_EQ(Find<QPushButton>("terminal.foreground.UseDefault")->text(), "Use default");
    EXPECT_EQ(Find<QPushButton>("terminal.foreground.CancelColor")->text(), "Cancel");
}

} // namespace
