/*
 * Drives the three list editors through their child widgets, found by automation id, and checks
 * what reaches the field and the test host. The host records writes and errors, and its suppressed
 * flag stands for a form rebuild. The fixtures for platforms and wait conditions keep the field
 * they built, so a test can act on a widget and then look at the field's input, items or choices.
 * Comparing State() with a freshly encoded input shows which parts of the field count in its
 * encoded form.
 */
#include "settings/ui/editors/list_inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "settings/backend/backend_json.h"
#include "settings/ui/editors/editor_test_support.h"

using namespace wexen::settings;
using namespace wexen::settings::testing;

namespace {

class ArgumentsInputTest : public EditorTest {};

// The two fields differ only in their key, so the key alone decides the wording of the button.
TEST_F(ArgumentsInputTest, TagsGetTagRowsAndEveryOtherKeyArgumentRows) {
    auto tags = Field().Section("favorite").Key("tags").Type("arguments").Items(TextArray{}).MaximumItems(4).Make();
    Own(CreateArgumentsInput(host, tags));
    EXPECT_EQ(Find<QPushButton>("favorite.tags.AddItem")->text(), "Add tag");
    auto args = Field().Section("favorite").Key("args").Type("arguments").Items(TextArray{}).MaximumItems(4).Make();
    Own(CreateArgumentsInput(host, args));
    EXPECT_EQ(Find<QPushButton>("favorite.args.AddItem")->text(), "Add argument");
}

TEST_F(ArgumentsInputTest, ItemsAndLimitAreRequiredInThatOrder) {
    // This field sets neither items nor a limit, and the error names the items, which fixes the
    // order of the two checks.
    auto noItems = Field().Section("favorite").Key("args").Type("arguments").Make();
    EXPECT_EQ(InvalidDataMessage([&] { return CreateArgumentsInput(host, noItems); }),
              "Missing array items for favorite.args.");
    auto noLimit = Field().Section("favorite").Key("args").Type("arguments").Items(TextArray{}).Make();
    EXPECT_EQ(InvalidDataMessage([&] { return CreateArgumentsInput(host, noLimit); }),
              "Missing item limit for favorite.args.");
}

TEST_F(ArgumentsInputTest, EditsReplaceTheItemsAndPassTheUnchangedInput) {
    // The input starts out absent, so a writer that replaced it with an empty text would be caught
    // by the check on the recorded write.
    auto field = Field().Key("args").Type("arguments").Input(std::nullopt).Items(Texts({"-l"})).MaximumItems(4).Make();
    Own(CreateArgumentsInput(host, field));
    Find<QPushButton>("terminal.args.AddItem")->click();
    // Adding a row stores an empty item at once, before anything is typed into it.
    EXPECT_EQ(field->Items, Texts({"-l", ""}));
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].input, std::nullopt);
    Find<QPlainTextEdit>("terminal.args.Item.1")->setPlainText("--login");
    EXPECT_EQ(field->Items, Texts({"-l", "--login"}));
    // The field's input is still absent, yet its state equals the encoding of an empty text with
    // the same items.
    EXPECT_EQ(field->State(), BackendJsonContext::EncodeFieldInput(
                                  FieldInput("terminal", "args", std::string(), Texts({"-l", "--login"}))));
}

TEST_F(ArgumentsInputTest, WhileTheFormIsRebuiltNotEvenTheItemsAreStored) {
    auto field = Field().Key("args").Type("arguments").Items(Texts({"-l"})).MaximumItems(4).Make();
    Own(CreateArgumentsInput(host, field));
    // Suppression starts only after the editor is built, so the click alone is under test. Storing
    // the items without a write would leave the field changed behind the window's back.
    host.suppressed = true;
    Find<QPushButton>("terminal.args.AddItem")->click();
    EXPECT_EQ(field->Items, Texts({"-l"}));
    EXPECT_TRUE(host.writes.empty());
}

class PlatformsInputTest : public EditorTest {
protected:
    QWidget* Build(std::optional<TextArray> selection) {
        // The input is "[]" whatever the selection, so checked boxes can only come from the
        // field's choices.
        field_ = Field().Section("favorite").Key("platforms").Type("platforms").Input("[]").Choices(selection).Make();
        return Own(CreatePlatformsInput(host, field_));
    }
    QCheckBox* Box(const char* name) { return Find<QCheckBox>(QString("favorite.platforms.") + name); }
    QString Notice() {
        // The notice is recognised by its first word; an empty string means that no label starts
        // with it.
        for (auto* label : root->findChildren<QLabel*>())
            if (label->text().startsWith("Unknown")) return label->text();
        return QString();
    }
    std::shared_ptr<SettingsField> field_;
};

TEST_F(PlatformsInputTest, BoxesShowTheSelectionAndUnknownNamesGetANotice) {
    // "bsd" is given twice but named once in the notice, and "Linux" counts as unknown because of
    // its capital. Building the editor must not write anything, or merely opening the form would
    // look like an edit.
    Build(Texts({"windows", "bsd", "Linux", "bsd"}));
    EXPECT_TRUE(Box("windows")->isChecked());
    EXPECT_FALSE(Box("linux")->isChecked()); // names compare exactly
    EXPECT_FALSE(Box("macos")->isChecked());
    EXPECT_EQ(Box("windows")->text(), "Windows");
    EXPECT_EQ(Box("macos")->text(), "macOS");
    EXPECT_EQ(Box("linux")->property("platform").toString(), "linux");
    EXPECT_EQ(Notice(), "Unknown platforms: bsd, Linux. Select platforms to repair.");
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(PlatformsInputTest, CheckingStoresTheKnownNamesInTheirOrderAsCompactJson) {
    // Windows is checked last but written first, so the order is that of the known platforms, not
    // of the clicks. The first change also drops "bsd" from the stored choices.
    Build(Texts({"macos", "bsd"}));
    Box("windows")->setChecked(true);
    EXPECT_EQ(field_->Kind->Choices, Texts({"windows", "macos"}));
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].input, R"(["windows","macos"])");
    EXPECT_EQ(Notice(), "Unknown platforms: bsd. Select platforms to repair."); // stays until rebuilt

    // Clearing the last box leaves an empty list in the choices, not absent choices, which a later
    // change would report as missing metadata.
    Box("windows")->setChecked(false);
    Box("macos")->setChecked(false);
    EXPECT_EQ(*field_->Input, "[]");
    EXPECT_EQ(field_->Kind->Choices, TextArray{});
}

TEST_F(PlatformsInputTest, NoNoticeWithoutUnknownNames) {
    Build(Texts({"windows", "linux"}));
    EXPECT_EQ(Notice(), QString());
    Box("linux")->setChecked(false);
    EXPECT_EQ(*field_->Input, R"(["windows"])");
}

TEST_F(PlatformsInputTest, TheSelectionIsRequiredAtBuildAndAtEveryChange) {
    auto field = Field().Key("platforms").Type("platforms").Make();
    EXPECT_EQ(InvalidDataMessage([&] { return CreatePlatformsInput(host, field); }),
              "Missing platform selection metadata.");
    Build(Texts({}));
    // Removing the choices after the build makes the next change fail. That error lands in the
    // host's list instead of leaving the click as an exception, and nothing is written.
    field_->Kind->Choices.reset();
    Box("linux")->setChecked(true);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "Missing platform selection metadata.");
    EXPECT_TRUE(host.writes.empty());
}

class WaitInputTest : public EditorTest {
protected:
    // The default limit serves the tests that are not about it; passing a field without one makes
    // the creator throw.
    QComboBox* Build(NullableText input, std::optional<TextArray> items, std::optional<std::int32_t> maximum = 8) {
        field_ = Field().Section("favorite").Key("wait").Type("wait-condition").Input(input).Items(items)
                     .MaximumItems(maximum).Make();
        Own(CreateWaitInput(host, field_));
        return Find<QComboBox>("favorite.wait");
    }
    // isHidden reports the list's own flag, whereas isVisible would also depend on whether the
    // widgets around it are on screen.
    bool ListShown() { return !Find("favorite.wait.ExitCodes")->isHidden(); }
    std::shared_ptr<SettingsField> field_;
};

TEST_F(WaitInputTest, TheInputSelectsItsChoice) {
    // The items are the same in each case, so whether the list shows depends on the input alone.
    // Matching is exact: "Always" with a capital, an unknown word and an absent input select
    // nothing.
    const struct {
        NullableText input;
        const char* shown; // "" for no selection
        bool list;
    } cases[] = {
        {std::string(""), "Use default", false},  {std::string("always"), "Always", false},
        {std::string("failure"), "On failure", false}, {std::string("success"), "On success", false},
        {std::string("[3,4]"), "Specific exit codes", true}, {std::string("[]"), "Specific exit codes", true},
        {std::string("codes"), "Specific exit codes", true}, // the editor's own word, if stored
        {std::string("Always"), "", false},       {std::string("never"), "", false},
        {std::nullopt, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.value_or("<absent>"));
        auto* selector = Build(c.input, Texts({"3", "4"}));
        EXPECT_EQ(selector->currentText(), c.shown);
        // The index is checked as well, since an empty current text could also come from a
        // selected entry with no text.
        EXPECT_EQ(selector->currentIndex() < 0, std::string(c.shown).empty());
        EXPECT_EQ(ListShown(), c.list);
        EXPECT_TRUE(host.writes.empty());
        Flush();
    }
}

TEST_F(WaitInputTest, CodesShowTheirRowsAndEditsKeepTheInput) {
    Build("[3,4]", Texts({"3", "4"}));
    EXPECT_EQ(Find<QLineEdit>("favorite.wait.ExitCodes.Item.0")->text(), "3");
    EXPECT_EQ(Find<QLineEdit>("favorite.wait.ExitCodes.Item.1")->text(), "4");
    // Editing a row changes the items and leaves the input at "[3,4]". The state below is encoded
    // with "[]", so the outdated codes in the input do not count.
    Find<QLineEdit>("favorite.wait.ExitCodes.Item.1")->setText("40");
    EXPECT_EQ(field_->Items, Texts({"3", "40"}));
    EXPECT_EQ(*field_->Input, "[3,4]");
    EXPECT_EQ(field_->State(), BackendJsonContext::EncodeFieldInput(
                                   FieldInput("favorite", "wait", std::string("[]"), Texts({"3", "40"}))));
}

TEST_F(WaitInputTest, EveryChoiceWritesItsValue) {
    // Position i holds the text that choosing entry i writes.
    const char* written[] = {"", "always", "failure", "success", "[]"};
    auto* selector = Build("success", Texts({"1"}));
    // "success" is entry 3, so that index comes last: selecting the current entry again emits no
    // change signal, and starting with it would record no write.
    for (int i : {4, 0, 1, 2, 3}) {
        SCOPED_TRACE(i);
        host.writes.clear();
        selector->setCurrentIndex(i);
        ASSERT_EQ(host.writes.size(), 1u);
        EXPECT_EQ(host.writes[0].input, written[i]);
        EXPECT_EQ(ListShown(), i == 4);
    }
}

TEST_F(WaitInputTest, ChoosingCodesWithoutItemsStoresAnEmptyListAndLaterChoicesKeepIt) {
    // The field starts without items, so choosing the codes entry has to create the list that the
    // added row then goes into.
    auto* selector = Build("failure", std::nullopt);
    selector->setCurrentIndex(4);
    EXPECT_EQ(*field_->Input, "[]");
    EXPECT_EQ(field_->Items, TextArray{});
    Find<QPushButton>("favorite.wait.ExitCodes.AddItem")->click();
    Find<QLineEdit>("favorite.wait.ExitCodes.Item.0")->setText("7");
    EXPECT_EQ(field_->State(), BackendJsonContext::EncodeFieldInput(
                                   FieldInput("favorite", "wait", std::string("[]"), Texts({"7"}))));

    // Leaving the codes entry keeps the items in the field, but the state is encoded without them.
    selector->setCurrentIndex(1);
    EXPECT_EQ(*field_->Input, "always");
    EXPECT_EQ(field_->Items, Texts({"7"})); // kept, though not sent
    EXPECT_EQ(field_->State(), BackendJsonContext::EncodeFieldInput(
                                   FieldInput("favorite", "wait", std::string("always"))));
}

TEST_F(WaitInputTest, TheLimitIsRequiredButTheItemsAreNot) {
    // Items are present and only the limit is missing. The second field is the reverse: it builds,
    // and its items stay absent until the codes entry is chosen.
    auto field = Field().Key("wait").Type("wait-condition").Items(Texts({})).Make();
    EXPECT_EQ(InvalidDataMessage([&] { return CreateWaitInput(host, field); }), "Missing exit code limit.");
    Build("", std::nullopt, 2);
    EXPECT_EQ(field_->Items, std::nullopt);
    auto* add = Find<QPushButton>("favorite.wait.ExitCodes.AddItem");
    EXPECT_EQ(add->text(), "Add exit code");
}

TEST_F(WaitInputTest, TheSelectorIsNamedAndTheListCarriesItsId) {
    auto* selector = Build("", Texts({}));
    EXPECT_EQ(selector->accessibleName(), "Wait for key on");
    EXPECT_EQ(selector->count(), 5);
    EXPECT_EQ(selector->itemText(4), "Specific exit codes");
    // The entry carries "codes" as its data, although choosing it writes "[]" to the field.
    EXPECT_EQ(selector->itemData(4).toString(), "codes");
}

} // namespace
