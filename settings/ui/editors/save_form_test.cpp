// The draft that the editors leave behind is what a save sends: every editor
// writes one field, and the request body built from the fields' save forms
// carries exactly those texts and items. (The frame as the backend receives it
// is checked where the window drives a real backend.)

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include "settings/backend/backend_json.h"
#include "settings/ui/editors/color_input.h"
#include "settings/ui/editors/editor_test_support.h"
#include "settings/ui/editors/list_inputs.h"
#include "settings/ui/editors/numeric_input.h"

using namespace wexen::settings;
using namespace wexen::settings::testing;

namespace {

class SaveFormTest : public EditorTest {};

TEST_F(SaveFormTest, TheSaveBodyCarriesWhatTheEditorsWrote) {
    auto size = Field().Key("font_size").Type("float").Input("14").Range(NumericRange{6, 72, 0.5, true}).Make();
    auto color = Field().Key("foreground").Type("color").Input("").Make();
    auto args = Field().Section("favorite").Key("args").Type("arguments").Items(TextArray{}).MaximumItems(4).Make();
    auto platforms = Field().Section("favorite").Key("platforms").Type("platforms").Input("[\"linux\"]")
                         .Choices(Texts({"linux"})).Make();
    auto wait = Field().Section("favorite").Key("wait").Type("wait-condition").Input("").MaximumItems(4).Make();

    QWidget holder;
    auto* sizeEditor = new NumericInput(host, size, "Font size", &holder);
    auto* colorEditor = new ColorInput(host, color, "Foreground", &holder);
    CreateArgumentsInput(host, args)->setParent(&holder);
    CreatePlatformsInput(host, platforms)->setParent(&holder);
    CreateWaitInput(host, wait)->setParent(&holder);
    auto find = [&](const char* id) { return holder.findChild<QWidget*>(id); };

    sizeEditor->Slider()->setValue(sizeEditor->Slider()->value() + 3); // 14 + 1.5
    colorEditor->OpenFlyout();
    colorEditor->Picker()->setCurrentColor(QColor(0x12, 0xAB, 0xEF));
    qobject_cast<QPushButton*>(find("terminal.foreground.ApplyColor"))->click();
    qobject_cast<QPushButton*>(find("favorite.args.AddItem"))->click();
    qobject_cast<QPlainTextEdit*>(find("favorite.args.Item.0"))->setPlainText("-c \"echo hi\"");
    qobject_cast<QCheckBox*>(find("favorite.platforms.windows"))->setChecked(true);
    qobject_cast<QComboBox*>(find("favorite.wait"))->setCurrentIndex(4);
    qobject_cast<QPushButton*>(find("favorite.wait.ExitCodes.AddItem"))->click();
    qobject_cast<QLineEdit*>(find("favorite.wait.ExitCodes.Item.0"))->setText("0");

    std::vector<FieldInput> inputs;
    for (const auto& field : {size, color, args, platforms, wait}) inputs.push_back(field->ToInput());
    EXPECT_EQ(BackendJsonContext::EncodeRequest(BackendRequest("save", inputs)),
              R"({"action":"save","fields":[)"
              R"({"section":"terminal","key":"font_size","input":"15.5"},)"
              R"({"section":"terminal","key":"foreground","input":"#12ABEF"},)"
              R"({"section":"favorite","key":"args","input":"","items":["-c \u0022echo hi\u0022"]},)"
              R"({"section":"favorite","key":"platforms","input":"[\u0022windows\u0022,\u0022linux\u0022]"},)"
              R"({"section":"favorite","key":"wait","input":"[]","items":["0"]}]})");
}

} // namespace
