#include "settings/ui/editors/numeric_input.h"

#include <QAccessible>
#include <QAccessibleValueInterface>

#include <cmath>
#include <limits>

#include "settings/ui/editors/editor_test_support.h"

using namespace wexen::settings;
using namespace wexen::settings::testing;

namespace {

std::shared_ptr<SettingsField> NumberField(const char* type, const char* input, NumericRange range) {
    return Field().Key("font_size").Type(type).Input(input).Range(range).Make();
}

class NumericInputTest : public EditorTest {
protected:
    NumericInput* Build(std::shared_ptr<SettingsField> field) {
        field_ = field;
        return Own(new NumericInput(host, field, "Font size"));
    }
    std::shared_ptr<SettingsField> field_;
};

struct TextCase {
    const char* text;
    bool valid;
};

TEST_F(NumericInputTest, WholeNumberFieldFlagsWhatIsNotAWholeNumberInRangeAndStoresItAnyway) {
    auto* editor = Build(NumberField("integer", "", {1, 100, 1, false}));
    const TextCase cases[] = {{"50", true},   {"+50", true},  {"050", true},  {"1", true},
                              {"100", true},  {" 50", false}, {"50 ", false}, {"50.0", false},
                              {"5e1", false}, {"101", false}, {"0", false},   {"", false},
                              {"1.", false},  {"abc", false}, {"-0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        editor->TextBox()->setText(c.text);
        EXPECT_EQ(editor->ValidationLine()->isHidden(), c.valid);
        EXPECT_EQ(editor->ValidationLine()->text(),
                  c.valid ? QString() : QString("Enter a whole number from 1 - 100."));
        if (*field_->Input != c.text) ADD_FAILURE() << "draft holds " << *field_->Input;
    }
}

TEST_F(NumericInputTest, FloatFieldTakesPointsAndExponentsButNoCommasOrNamedValues) {
    auto* editor = Build(NumberField("float", "1.5", {0.5, 3, 0.1, false}));
    EXPECT_EQ(editor->RangeLine()->text(), "0.5 - 3");
    const TextCase cases[] = {{"1.", true},     {".75", true},       {"2.5e0", true},  {"0.5", true},
                              {"3", true},      {"0,75", false},     {"NaN", false},   {"Infinity", false},
                              {"3.01", false},  {"0.49", false},     {"1e400", false}, {"0x1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        editor->TextBox()->setText(c.text);
        EXPECT_EQ(editor->ValidationLine()->isHidden(), c.valid);
        EXPECT_EQ(editor->ValidationLine()->text(), c.valid ? QString() : QString("Enter a number from 0.5 - 3."));
        EXPECT_EQ(*field_->Input, c.text);
    }
}

TEST_F(NumericInputTest, LimitsMustBePresentFiniteOrderedAndStepped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto message = [&](std::optional<NumericRange> range) {
        auto field = Field().Key("font_size").Type("float").Range(range).Make();
        return InvalidDataMessage([&] { return new NumericInput(host, field, "Font size"); });
    };
    EXPECT_EQ(message(std::nullopt), "Missing numeric limits for terminal.font_size.");
    for (NumericRange bad : {NumericRange{5, 5, 1, true}, NumericRange{6, 5, 1, true}, NumericRange{0, 5, 0, true},
                             NumericRange{0, 5, -1, true}, NumericRange{nan, 5, 1, true},
                             NumericRange{0, inf, 1, true}, NumericRange{0, 5, nan, true},
                             NumericRange{0, 5, inf, true}})
        EXPECT_EQ(message(bad), "Invalid numeric limits for terminal.font_size.");
    EXPECT_EQ(message(NumericRange{0, 5, 0.5, true}), "");
}

TEST_F(NumericInputTest, BuildingShowsTheStoredValueAndWritesNothing) {
    auto* editor = Build(NumberField("integer", "40", {10, 100, 10, true}));
    EXPECT_EQ(editor->TextBox()->text(), "40");
    EXPECT_EQ(editor->Slider()->value(), 3); // 10, 20, 30, 40
    EXPECT_TRUE(editor->ValidationLine()->isHidden());
    EXPECT_TRUE(host.writes.empty());

    auto* outOfRange = new NumericInput(host, NumberField("integer", "400", {10, 100, 10, true}), "Font size");
    Own(outOfRange);
    EXPECT_FALSE(outOfRange->ValidationLine()->isHidden());
    EXPECT_EQ(outOfRange->ValidationLine()->text(), "Enter a whole number from 10 - 100.");
    EXPECT_EQ(outOfRange->Slider()->value(), 0); // the minimum until a valid value moves it
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(NumericInputTest, SliderWritesItsValueAsTextAndTheTextMovesTheSliderWithoutEcho) {
    auto* editor = Build(NumberField("float", "1", {0, 10, 0.0001, true}));
    QSlider* slider = editor->Slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 10000);

    slider->setValue(23456); // 2.3456
    EXPECT_EQ(editor->TextBox()->text(), "2.346");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].input, "2.346");
    EXPECT_EQ(slider->value(), 23460); // snapped to the written value, no second write
    EXPECT_EQ(host.writes.size(), 1u);

    slider->setValue(20000);
    EXPECT_EQ(editor->TextBox()->text(), "2");

    host.writes.clear();
    editor->TextBox()->setText("7.5");
    EXPECT_EQ(slider->value(), 75000);
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].input, "7.5");

    editor->TextBox()->setText("12"); // out of range: the slider stays
    EXPECT_EQ(slider->value(), 75000);
    EXPECT_EQ(*field_->Input, "12");
}

TEST_F(NumericInputTest, WholeNumberSliderWritesRoundedWholeNumbers) {
    auto* editor = Build(NumberField("integer", "1", {1, 100, 1, true}));
    editor->Slider()->setValue(6);
    EXPECT_EQ(editor->TextBox()->text(), "7");
    EXPECT_EQ(*field_->Input, "7");
    editor->Slider()->setValue(editor->Slider()->maximum());
    EXPECT_EQ(editor->TextBox()->text(), "100");
}

TEST_F(NumericInputTest, SliderStepsOfAFractionReachTheMaximumWithoutBinaryNoise) {
    auto* editor = Build(NumberField("float", "0.5", {0.5, 3, 0.1, true}));
    QSlider* slider = editor->Slider();
    EXPECT_EQ(slider->maximum(), 25);
    slider->setValue(3);
    EXPECT_EQ(editor->TextBox()->text(), "0.8");
    slider->setValue(25);
    EXPECT_EQ(editor->TextBox()->text(), "3");
}

TEST_F(NumericInputTest, WithoutSliderTheRangeAndValidationLinesStillStand) {
    auto* editor = Build(NumberField("integer", "5", {1, 100, 1, false}));
    EXPECT_EQ(editor->Slider(), nullptr);
    EXPECT_EQ(editor->findChild<QSlider*>(), nullptr);
    EXPECT_EQ(editor->RangeLine()->text(), "1 - 100");
    EXPECT_EQ(editor->RangeLine()->property("wexenStyle").toString(), "SettingsSecondaryTextStyle");
    EXPECT_EQ(editor->ValidationLine()->property("wexenStyle").toString(), "SettingsValidationTextStyle");
    editor->TextBox()->setText("x");
    EXPECT_FALSE(editor->ValidationLine()->isHidden());
}

TEST_F(NumericInputTest, ControlsCarryTheFieldIdsAndAccessibleNames) {
    Build(NumberField("float", "1", {0, 2, 0.5, true}));
    auto* box = Find<QLineEdit>("terminal.font_size");
    auto* slider = Find<QSlider>("terminal.font_size.Slider");
    auto* validation = Find<QLabel>("terminal.font_size.Validation");
    ASSERT_TRUE(box && slider && validation);
    EXPECT_EQ(box->accessibleName(), "Font size");
    EXPECT_EQ(box->accessibleDescription(), "Help text.");
    EXPECT_EQ(slider->accessibleName(), "Font size slider");
}

// Assistive technology reads the field's number as the text box shows it,
// not the slider's step position (0, 15, 16 for an opacity of 0.2, 0.95, 1).
TEST_F(NumericInputTest, TheSlidersAccessibleValueIsTheNumberOfTheTextBox) {
    struct Case {
        const char* type;
        NumericRange range;
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"float", {0.2, 1, 0.05, true}, "0.2", 0.2},
        {"float", {0.2, 1, 0.05, true}, "0.95", 0.95},
        {"float", {0.2, 1, 0.05, true}, "1", 1},
        {"float", {6, 72, 0.5, true}, "14", 14},
        {"float", {0.2, 1, 0.05, true}, "0.96", 0.96}, // between two steps
        {"integer", {1, 100, 1, true}, "42", 42},
        {"integer", {0, 1000, 10, true}, "+250", 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto* editor = Build(NumberField(c.type, c.text, c.range));
        QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(editor->Slider());
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(slider->valueInterface(), nullptr);
        EXPECT_EQ(slider->text(QAccessible::Value), c.text);
        EXPECT_DOUBLE_EQ(slider->valueInterface()->currentValue().toDouble(), c.value);
        EXPECT_DOUBLE_EQ(slider->valueInterface()->minimumValue().toDouble(), c.range.Minimum);
        EXPECT_DOUBLE_EQ(slider->valueInterface()->maximumValue().toDouble(), c.range.Maximum);
        EXPECT_DOUBLE_EQ(slider->valueInterface()->minimumStepSize().toDouble(), c.range.Step);
        EXPECT_EQ(slider->text(QAccessible::Name), "Font size slider");
    }
}

TEST_F(NumericInputTest, TheSlidersAccessibleValueFollowsTheSliderAndCanBeSet) {
    auto* editor = Build(NumberField("float", "14", {6, 72, 0.5, true}));
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(editor->Slider());
    ASSERT_NE(slider, nullptr);
    editor->Slider()->setValue(editor->Slider()->value() + 1); // a step to the right
    EXPECT_EQ(editor->TextBox()->text(), "14.5");
    EXPECT_EQ(slider->text(QAccessible::Value), "14.5");

    slider->valueInterface()->setCurrentValue(20.0);
    EXPECT_EQ(editor->TextBox()->text(), "20");
    EXPECT_EQ(*field_->Input, "20");
    EXPECT_DOUBLE_EQ(slider->valueInterface()->currentValue().toDouble(), 20);

    editor->TextBox()->setText("500"); // out of range: the slider keeps its number
    EXPECT_EQ(slider->text(QAccessible::Value), "20");
}

TEST_F(NumericInputTest, AnyOtherTypeWordIsAFloat) {
    auto* editor = Build(NumberField("Integer", "1.5", {0, 2, 0.5, false}));
    EXPECT_TRUE(editor->ValidationLine()->isHidden());
    editor->TextBox()->setText("9");
    EXPECT_EQ(editor->ValidationLine()->text(), "Enter a number from 0 - 2.");
}

} // namespace
