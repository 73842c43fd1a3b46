#include "settings/ui/editors/array_items_editor.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "settings/ui/editors/editor_test_support.h"

using namespace wexen::settings;
using namespace wexen::settings::testing;

namespace {

class ArrayItemsEditorTest : public EditorTest {
protected:
    ArrayItemsEditor* Build(const QString& label, TextArray items, int maximum, bool exitCodes) {
        return Own(new ArrayItemsEditor("favorite.args", label, std::move(items), maximum, exitCodes,
                                        [this](TextArray list) { calls.push_back(std::move(list)); }));
    }
    QPushButton* AddButton() { return Find<QPushButton>("favorite.args.AddItem"); }
    QString RowText(int i) {
        QWidget* box = Find(QString("favorite.args.Item.%1").arg(i));
        if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) return edit->toPlainText();
        return "<none>";
    }
    QLabel* Validation(int i) { return Find<QLabel>(QString("favorite.args.Item.%1.Validation").arg(i)); }
    QLabel* EmptyText() {
        for (auto* label : root->findChildren<QLabel*>())
            if (label->text().startsWith("No ")) return label;
        return nullptr;
    }

    std::vector<TextArray> calls;
};

TEST_F(ArrayItemsEditorTest, TextsFollowTheItemLabel) {
    const struct {
        const char* label;
        const char* empty;
        const char* add;
        const char* row;
        const char* remove;
        const char* tooltip;
    } cases[] = {
        {"Argument", "No arguments. Add one below.", "Add argument", "Argument 1", "Remove argument 1",
         "Remove argument"},
        {"Tag", "No tags. Add one below.", "Add tag", "Tag 1", "Remove tag 1", "Remove tag"},
        {"Exit code", "No exit codes. Add one below.", "Add exit code", "Exit code 1", "Remove exit code 1",
         "Remove exit code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Build(c.label, {}, 5, false);
        ASSERT_NE(EmptyText(), nullptr);
        EXPECT_EQ(EmptyText()->text(), c.empty);
        EXPECT_EQ(AddButton()->text(), c.add);
        AddButton()->click();
        EXPECT_EQ(Find("favorite.args.Item.0")->accessibleName(), c.row);
        auto* remove = Find<QToolButton>("favorite.args.Remove.0");
        EXPECT_EQ(remove->accessibleName(), c.remove);
        EXPECT_EQ(remove->toolTip(), c.tooltip);
        EXPECT_EQ(remove->property("glyph").toInt(), 0xE711);
        Flush();
    }
}

TEST_F(ArrayItemsEditorTest, AddingAnItemToAnEmptyListFocusesTheNewRow) {
    auto* editor = Build("Argument", {}, 5, false);
    EXPECT_FALSE(EmptyText()->isHidden());
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor, 60'000)); // generous: only a failing test waits it out
    AddButton()->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Texts({""}));
    EXPECT_TRUE(EmptyText()->isHidden());
    auto* row = Find<QPlainTextEdit>("favorite.args.Item.0");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->hasFocus());
    EXPECT_EQ(row->placeholderText(), "Empty item");
}

TEST_F(ArrayItemsEditorTest, TheItemLimitDisablesAdding) {
    Build("Argument", Texts({"a"}), 2, false);
    EXPECT_TRUE(AddButton()->isEnabled());
    AddButton()->click();
    EXPECT_FALSE(AddButton()->isEnabled());
    AddButton()->click(); // a disabled button does nothing
    EXPECT_EQ(calls.size(), 1u);
    Find<QToolButton>("favorite.args.Remove.1")->click();
    EXPECT_TRUE(AddButton()->isEnabled());

    Build("Argument", {}, 0, false);
    EXPECT_FALSE(AddButton()->isEnabled());
    Build("Argument", Texts({"a", "b", "c"}), 2, false); // already past the limit
    EXPECT_FALSE(AddButton()->isEnabled());
}

TEST_F(ArrayItemsEditorTest, RemovingARowRenumbersTheOthers) {
    Build("Argument", Texts({"first", "second", "third"}), 5, false);
    Find<QToolButton>("favorite.args.Remove.0")->click();
    Flush();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Texts({"second", "third"}));
    EXPECT_EQ(RowText(0), "second");
    EXPECT_EQ(RowText(1), "third");
    EXPECT_EQ(Find("favorite.args.Item.1")->accessibleName(), "Argument 2");
    EXPECT_EQ(Find<QToolButton>("favorite.args.Remove.1")->accessibleName(), "Remove argument 2");
    EXPECT_EQ(root->findChild<QWidget*>("favorite.args.Item.2"), nullptr);
    auto numbers = QStringList();
    for (auto* label : root->findChildren<QLabel*>())
        if (label->text() == "1" || label->text() == "2" || label->text() == "3") numbers << label->text();
    EXPECT_EQ(numbers, QStringList({"1", "2"}));
}

TEST_F(ArrayItemsEditorTest, EditingARowPassesTheWholeListAndKeepsTheRow) {
    auto* editor = Build("Argument", Texts({"a", "b"}), 5, false);
    auto* box = Find<QPlainTextEdit>("favorite.args.Item.1");
    box->setPlainText("line one\nline two");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), Texts({"a", "line one\nline two"}));
    EXPECT_EQ(editor->Items(), calls.back());
    EXPECT_EQ(Find<QPlainTextEdit>("favorite.args.Item.1"), box); // not rebuilt
}

TEST_F(ArrayItemsEditorTest, ExitCodeRowsMustBeUnsigned32BitNumbers) {
    Build("Exit code", Texts({"start"}), 5, true);
    auto* box = Find<QLineEdit>("favorite.args.Item.0");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->placeholderText(), "Exit code");
    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"0", true},           {"007", true},  {"4294967295", true}, {"4294967296", false},
                 {"-1", false},         {"+1", false},  {"1.5", false},       {"", false},
                 {" 1", false},         {"1 ", false},  {"1,000", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(c.text);
        EXPECT_EQ(Validation(0)->isHidden(), c.valid);
        EXPECT_EQ(Validation(0)->text(),
                  c.valid ? QString() : QString("Enter a whole number from 0 to 4294967295."));
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), Texts({c.text})); // stored whatever it holds
    }
}

TEST_F(ArrayItemsEditorTest, ARowBuiltFromAFailingExitCodeShowsItsMessageAtOnce) {
    Build("Exit code", Texts({"12", "x"}), 5, true);
    EXPECT_TRUE(Validation(0)->isHidden());
    EXPECT_FALSE(Validation(1)->isHidden());
    EXPECT_TRUE(calls.empty()); // building passes nothing on
}

TEST_F(ArrayItemsEditorTest, ArgumentRowsAreNeverFlagged) {
    Build("Argument", Texts({"-1", "", " x "}), 5, false);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Validation(i)->isHidden());
}

TEST_F(ArrayItemsEditorTest, AnAbsentItemShowsAsAnEmptyRow) {
    TextArray items{std::nullopt, std::string("b")};
    Build("Argument", items, 5, false);
    EXPECT_EQ(RowText(0), "");
    EXPECT_EQ(RowText(1), "b");
}

} // namespace
