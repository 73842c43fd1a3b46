#include "settings/ui/form/field_card.h"

#include "settings/backend/errors.h"
#include "settings/ui/form/form_test_fixture.h"
#include "settings/ui/form/form_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <map>

namespace wexen::settings {
namespace {

using testing::FieldSpec;
using testing::MakeField;

// A host that writes the draft the way the window does and records what happened.
struct RecordingHost {
    bool suppress = false;
    std::vector<std::pair<std::string, NullableText>> updates;
    std::map<const QWidget*, std::string> styles;
    std::vector<std::string> factoryCalls;
    std::optional<CardHost::ListEditorRequest> listRequest;

    CardHost Host() {
        CardHost host;
        host.UpdateField = [this](SettingsField& field, NullableText input) {
            if (suppress)
                return;
            field.Input = input;
            updates.emplace_back(field.Id(), input);
        };
        host.Label = testing::TestLabel;
        host.ApplyStyle = [this](QWidget& widget, std::string_view key) { styles[&widget] = std::string(key); };
        const auto composite = [this](const char* name) {
            return [this, name](std::shared_ptr<SettingsField> field, const QString& label) -> QWidget* {
                factoryCalls.push_back(std::string(name) + " " + field->Id() + " " + label.toStdString());
                return new QWidget;
            };
        };
        host.CreateNumericInput = composite("numeric");
        host.CreateColorInput = composite("color");
        host.CreatePlatformsInput = composite("platforms");
        host.CreateWaitInput = composite("wait");
        host.CreateArrayItemsEditor = [this](const CardHost::ListEditorRequest& request) -> QWidget* {
            listRequest = request;
            return new QWidget;
        };
        return host;
    }
};

class FieldCardTest : public ::testing::Test {
protected:
    void SetUp() override { testing::TestApplication(); }

    std::unique_ptr<QWidget> Card(const std::shared_ptr<SettingsField>& field) {
        return std::unique_ptr<QWidget>(CreateCard(field, recorder_.Host()));
    }
    template <class T = QWidget>
    static T* Editor(const QWidget& card, const SettingsField& field) {
        return card.findChild<T*>(QString::fromStdString(EditorAutomationId(field)));
    }

    RecordingHost recorder_;
};

TEST_F(FieldCardTest, EveryTypeWordGetsItsEditorAndAutomationId) {
    struct Case {
        FieldSpec shape;
        std::string automationId;
        std::string factoryCall; // empty for the simple editors
    };
    const std::vector<Case> cases = {
        {{.section = "window", .key = "title", .type = std::string("text")}, "window.title", ""},
        {{.section = "window", .key = "title", .type = std::string("optional-text")}, "window.title", ""},
        {{.section = "window", .key = "blur", .type = std::string("boolean")}, "window.blur", ""},
        {{.section = "window", .key = "mode", .type = std::string("choice"), .choices = TextArray{}},
         "window.mode", ""},
        {{.section = "window", .key = "columns", .type = std::string("integer")}, "window.columns.Editor",
         "numeric window.columns Columns"},
        {{.section = "terminal", .key = "line_height", .type = std::string("float")},
         "terminal.line_height.Editor", "numeric terminal.line_height Line height"},
        {{.section = "terminal", .key = "foreground", .type = std::string("color")}, "terminal.foreground",
         "color terminal.foreground Foreground"},
        {{.section = "favorite", .key = "platforms", .type = std::string("platforms")},
         "favorite.platforms.Editor", "platforms favorite.platforms Platforms"},
        {{.section = "favorite", .key = "wait", .type = std::string("wait-condition")}, "favorite.wait.Editor",
         "wait favorite.wait Wait"},
        {{.section = "picker", .key = "args", .type = std::string("arguments"), .items = TextArray{},
          .maximumItems = 8},
         "picker.args.Editor", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.automationId + " " + c.shape.type.value_or(""));
        recorder_.factoryCalls.clear();
        const auto field = MakeField(c.shape);
        EXPECT_EQ(EditorAutomationId(*field), c.automationId);
        const auto card = Card(field);
        QWidget* editor = Editor(*card, *field);
        ASSERT_NE(editor, nullptr);
        const std::vector<std::string> expected =
            c.factoryCall.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.factoryCall};
        EXPECT_EQ(recorder_.factoryCalls, expected);
    }
}

TEST_F(FieldCardTest, DataThatCannotMakeACardFailsNamingTheField) {
    struct Case {
        FieldSpec shape;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{.section = "window", .key = "blur", .type = std::string("Boolean")},
         "Unsupported settings control: Boolean."},
        {{.section = "window", .key = "blur", .type = std::nullopt}, "Unsupported settings control: ."},
        {{.section = "window", .key = "blur", .noKind = true}, "Unsupported settings control: ."},
        {{.section = "window", .key = "mode", .type = std::string("choice")}, "Missing choices for window.mode."},
        {{.section = "picker", .key = "args", .type = std::string("arguments"), .maximumItems = 4},
         "Missing array items for picker.args."},
        {{.section = "picker", .key = "args", .type = std::string("arguments"), .items = TextArray{}},
         "Missing item limit for picker.args."},
        // Items are checked before the limit.
        {{.section = "picker", .key = "args", .type = std::string("arguments")},
         "Missing array items for picker.args."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto field = MakeField(c.shape);
        try {
            Card(field);
            ADD_FAILURE() << "a card was built";
        } catch (const InvalidDataError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        EXPECT_TRUE(recorder_.updates.empty());
        EXPECT_FALSE(recorder_.listRequest);
    }
}

TEST_F(FieldCardTest, LayoutLabelsAndAccessibility) {
    struct Case {
        FieldSpec shape;
        bool styledCard;
        bool stacked;
    };
    const std::vector<Case> cases = {
        {{.section = "window", .key = "title", .help = std::string("Shown in the title bar.")}, true, false},
        {{.section = "favorite", .key = "name", .help = std::string("Name in the picker.")}, false, true},
        {{.section = "favorite", .key = "hidden", .type = std::string("boolean"), .help = std::string("Hide it.")},
         false, true},
        {{.section = "picker", .key = "tags", .type = std::string("arguments"), .help = std::string("Tags."),
          .items = TextArray{}, .maximumItems = 3},
         true, true},
    };
    for (const auto& c : cases) {
        const auto field = MakeField(c.shape);
        SCOPED_TRACE(field->Id());
        // Styles are recorded by widget address, and a card may stand where
        // the one before it stood.
        recorder_.styles.clear();
        const auto card = Card(field);
        QWidget* editor = Editor(*card, *field);
        ASSERT_NE(editor, nullptr);
        const std::string label = testing::TestLabel(c.shape.key);
        EXPECT_EQ(editor->accessibleName().toStdString(), label);
        EXPECT_EQ(editor->accessibleDescription().toStdString(), *c.shape.help);

        const auto labels = card->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0]->text().toStdString(), label);
        EXPECT_EQ(labels[0]->textFormat(), Qt::PlainText);
        EXPECT_EQ(labels[1]->text().toStdString(), *c.shape.help);
        EXPECT_EQ(labels[1]->font().pixelSize(), 12);
        EXPECT_EQ(recorder_.styles[labels[1]], "SettingsSecondaryTextStyle");

        EXPECT_EQ(recorder_.styles.count(card.get()) == 1, c.styledCard);
        if (c.styledCard) {
            EXPECT_EQ(recorder_.styles[card.get()], "SettingsCardStyle");
        }
        const QMargins padding = card->layout()->contentsMargins();
        EXPECT_EQ(padding, c.styledCard ? QMargins(20, 16, 20, 16) : QMargins(0, 0, 0, 0));

        auto* grid = card->findChild<QGridLayout*>();
        ASSERT_NE(grid, nullptr);
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(editor), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, c.stacked ? 1 : 0);
        EXPECT_EQ(column, c.stacked ? 0 : 1);
        EXPECT_EQ(grid->horizontalSpacing(), 24);
    }
}

TEST_F(FieldCardTest, TextBoxesWriteEveryChangeAsTyped) {
    const auto optional = MakeField({.section = "window", .key = "title", .type = std::string("optional-text")});
    const auto optionalCard = Card(optional);
    auto* optionalBox = Editor<QLineEdit>(*optionalCard, *optional);
    ASSERT_NE(optionalBox, nullptr);
    EXPECT_EQ(optionalBox->placeholderText(), "Use default");

    const auto text = MakeField({.section = "terminal", .key = "shell", .input = std::string("bash")});
    const auto card = Card(text);
    auto* box = Editor<QLineEdit>(*card, *text);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "bash");
    EXPECT_EQ(box->placeholderText(), "");
    EXPECT_TRUE(recorder_.updates.empty());
    box->setText(" zsh ");
    box->clear();
    const std::vector<std::pair<std::string, NullableText>> expected = {{"terminal.shell", " zsh "},
                                                                        {"terminal.shell", ""}};
    EXPECT_EQ(recorder_.updates, expected);
    EXPECT_EQ(text->Input, "");
}

TEST_F(FieldCardTest, ToggleIsOnOnlyForExactlyTrue) {
    for (const char* input : {"True", "1", "", "false"}) {
        const auto field = MakeField({.section = "window", .key = "blur", .type = std::string("boolean"),
                                      .input = std::string(input)});
        const auto card = Card(field);
        auto* toggle = Editor<QAbstractButton>(*card, *field);
        ASSERT_NE(toggle, nullptr);
        EXPECT_FALSE(toggle->isChecked()) << input;
    }
    const auto field = MakeField({.section = "window", .key = "blur", .type = std::string("boolean"),
                                  .input = std::string("True")});
    const auto card = Card(field);
    auto* toggle = Editor<QAbstractButton>(*card, *field);
    EXPECT_TRUE(recorder_.updates.empty());
    toggle->click();
    EXPECT_EQ(field->Input, "true");
    toggle->click();
    EXPECT_EQ(field->Input, "false");
    EXPECT_EQ(recorder_.updates.size(), 2u);

    const auto on = MakeField({.section = "window", .key = "blur", .type = std::string("boolean"),
                               .input = std::string("true")});
    const auto onCard = Card(on);
    EXPECT_TRUE(Editor<QAbstractButton>(*onCard, *on)->isChecked());
}

TEST_F(FieldCardTest, ToggleComesFromTheHostAndStandsRight) {
    CardHost host = recorder_.Host();
    QString contents;
    host.CreateToggle = [&](const QString& onContent, const QString& offContent) -> QAbstractButton* {
        contents = onContent + "/" + offContent;
        auto* box = new QCheckBox;
        return box;
    };
    const auto field = MakeField({.section = "window", .key = "blur", .type = std::string("boolean"),
                                  .input = std::string("true")});
    std::unique_ptr<QWidget> card(CreateCard(field, host));
    auto* toggle = Editor<QCheckBox>(*card, *field);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(contents, "On/Off");
    EXPECT_TRUE(toggle->isChecked());
    auto* grid = card->findChild<QGridLayout*>();
    EXPECT_EQ(grid->itemAt(grid->indexOf(toggle))->alignment(), Qt::AlignVCenter | Qt::AlignRight);
    toggle->click();
    EXPECT_EQ(field->Input, "false");
}

TEST_F(FieldCardTest, ChoiceShowsTheInputAndWritesOnlyAChosenString) {
    const auto field = MakeField({.section = "window", .key = "mode", .type = std::string("choice"),
                                  .input = std::string("tabbed"),
                                  .choices = TextArray{std::string("windowed"), std::nullopt,
                                                       std::string("full")}});
    const auto card = Card(field);
    auto* box = Editor<QComboBox>(*card, *field);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(1), "");
    EXPECT_EQ(box->currentIndex(), -1);
    box->setCurrentIndex(1); // the null choice: shown empty, never written
    EXPECT_TRUE(recorder_.updates.empty());
    box->setCurrentIndex(2);
    EXPECT_EQ(field->Input, "full");
    box->setCurrentIndex(-1);
    EXPECT_EQ(recorder_.updates.size(), 1u);

    const auto matching = MakeField({.section = "window", .key = "mode", .type = std::string("choice"),
                                     .input = std::string("full"),
                                     .choices = TextArray{std::string("windowed"), std::string("full")}});
    const auto matchingCard = Card(matching);
    EXPECT_EQ(Editor<QComboBox>(*matchingCard, *matching)->currentIndex(), 1);
    EXPECT_EQ(recorder_.updates.size(), 1u);
}

TEST_F(FieldCardTest, ArgumentListsGetTheirItemsLimitAndItemLabel) {
    for (const char* key : {"args", "tags"}) {
        const auto field = MakeField({.section = "picker", .key = key, .type = std::string("arguments"),
                                      .items = TextArray{std::string("-l")}, .maximumItems = 16});
        const auto card = Card(field);
        ASSERT_TRUE(recorder_.listRequest);
        const auto& request = *recorder_.listRequest;
        EXPECT_EQ(request.field, field);
        EXPECT_EQ(request.id.toStdString(), field->Id());
        EXPECT_EQ(request.itemLabel, std::string(key) == "tags" ? "Tag" : "Argument");
        EXPECT_EQ(request.items, (TextArray{std::string("-l")}));
        EXPECT_EQ(request.maximumItems, 16);
        EXPECT_FALSE(request.exitCodes);
    }
}

TEST_F(FieldCardTest, AMissingEditorFactoryIsReported) {
    CardHost host = recorder_.Host();
    host.CreateWaitInput = nullptr;
    const auto field = MakeField({.section = "favorite", .key = "wait", .type = std::string("wait-condition")});
    EXPECT_THROW(CreateCard(field, host), InvalidOperationError);
}

} // namespace
} // namespace wexen::settings
