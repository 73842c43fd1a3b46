#include "settings/ui/controls/busy_indicator.h"
#include "settings/ui/controls/elided_label.h"
#include "settings/ui/controls/glyph_icon.h"
#include "settings/ui/controls/navigation_view.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/controls/question_dialog.h"
#include "settings/ui/controls/toggle_switch.h"
#include "settings/ui/controls/ui_test_support.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <QPointer>
#include <gtest/gtest.h>

#include <optional>

namespace wexen::settings {
namespace {

using testing::FindById;
using testing::TestApp;
using testing::WaitUntil;

TEST(NoticeBar, ShowsMarkupAsPlainTextAndClosesOnItsButton) {
    TestApp();
    QWidget host;
    auto* bar = new NoticeBar(&host);
    bar->SetTitle("Settings could not be saved or loaded");
    bar->SetMessage("<b>bold</b> <img src=x>");
    bar->SetSeverity(NoticeSeverity::Error);
    bar->SetOpen(true);
    host.show();
    EXPECT_TRUE(bar->IsOpen());
    EXPECT_TRUE(bar->isVisible());
    auto* message = FindById<QLabel>(*bar, "NoticeMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(bar->Message(), "<b>bold</b> <img src=x>");
    EXPECT_EQ(FindById<QLabel>(*bar, "NoticeTitle")->textFormat(), Qt::PlainText);

    QSignalSpy closed(bar, &NoticeBar::Closed);
    QTest::mouseClick(FindById<QToolButton>(*bar, "CloseButton"), Qt::LeftButton);
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(closed.count(), 1);
    // Closing from code is not the user's close.
    bar->SetOpen(true);
    bar->SetOpen(false);
    EXPECT_EQ(closed.count(), 1);
}

// Runs one dialog, lets `answer` act on it, and returns what ShowAsync gave.
std::optional<DialogResult> RunDialog(const QString& secondary,
                                      const std::function<void(QuestionDialog&)>& answer) {
    QWidget owner;
    owner.show();
    auto* dialog = new QuestionDialog(&owner, "Save your changes?", "<i>x</i>", "Save", secondary);
    std::optional<DialogResult> result;
    auto task = [](QuestionDialog* d, std::optional<DialogResult>& out) -> QCoro::Task<> {
        out = co_await d->ShowAsync();
    }(dialog, result);
    EXPECT_TRUE(WaitUntil([&] { return dialog->isVisible(); }));
    EXPECT_FALSE(result.has_value()); // no nested loop: the caller is suspended
    answer(*dialog);
    WaitUntil([&] { return result.has_value(); });
    return result;
}

TEST(QuestionDialog, AnswersByButtonAndEscape) {
    TestApp();
    EXPECT_EQ(RunDialog("Discard", [](QuestionDialog& d) { d.PrimaryButton()->click(); }),
              DialogResult::Primary);
    EXPECT_EQ(RunDialog("Discard", [](QuestionDialog& d) { d.SecondaryButton()->click(); }),
              DialogResult::Secondary);
    EXPECT_EQ(RunDialog("Discard", [](QuestionDialog& d) { d.CloseButton()->click(); }),
              DialogResult::None);
    EXPECT_EQ(RunDialog("Discard", [](QuestionDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }),
              DialogResult::None);
    EXPECT_EQ(RunDialog("", [](QuestionDialog& d) { d.reject(); }), DialogResult::None);
}

TEST(QuestionDialog, LayoutAndPlainTexts) {
    TestApp();
    QWidget owner;
    QuestionDialog dialog(&owner, "Reload configuration?", "Your unsaved changes will be discarded.",
                          "Reload", "");
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_TRUE(dialog.SecondaryButton()->isHidden());
    EXPECT_EQ(dialog.CloseButton()->text(), "Cancel");
    EXPECT_TRUE(dialog.PrimaryButton()->isDefault());
    EXPECT_EQ(FindById<QLabel>(dialog, "DialogContent")->textFormat(), Qt::PlainText);
    dialog.SetPrimaryButtonEnabled(false);
    EXPECT_FALSE(dialog.IsPrimaryButtonEnabled());
}

TEST(NavigationView, ItemsSelectionAndDisplayModes) {
    TestApp();
    NavigationView view;
    auto* search = new QLineEdit;
    view.SetSearchBox(search);
    view.SetContent(new QWidget);
    auto* window = view.AddItem("Window", "window", 0xE737, "Section-window");
    auto* panes = view.AddItem("Panes", "panes", 0xE8A9, "Section-panes");
    EXPECT_EQ(view.FindItem("Section-panes"), panes);
    EXPECT_EQ(view.FindItem("Section-none"), nullptr);
    EXPECT_EQ(panes->data(NavigationView::kGlyphRole).toUInt(), 0xE8A9u);

    qRegisterMetaType<QListWidgetItem*>();
    QSignalSpy selected(&view, &NavigationView::SelectionChanged);
    view.SelectItem(window);
    view.SelectItem(panes);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).value<QListWidgetItem*>(), panes);
    EXPECT_EQ(view.SelectedItem()->data(NavigationView::kTagRole).toString(), "panes");
    view.SetItemHidden(window, true);
    EXPECT_TRUE(window->isHidden());

    QSignalSpy modes(&view, &NavigationView::DisplayModeChanged);
    view.resize(1200, 600);
    view.show();
    EXPECT_EQ(view.CurrentDisplayMode(), NavigationView::DisplayMode::Expanded);
    EXPECT_TRUE(view.IsPaneOpen());
    view.resize(800, 600);
    WaitUntil([&] { return view.CurrentDisplayMode() == NavigationView::DisplayMode::Compact; });
    EXPECT_FALSE(view.IsPaneOpen());
    EXPECT_FALSE(search->isVisible());
    EXPECT_TRUE(panes->text().isEmpty()); // icons only
    view.SetPaneOpen(true);
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(panes->text(), "Panes");
    view.resize(500, 600);
    WaitUntil([&] { return view.CurrentDisplayMode() == NavigationView::DisplayMode::Minimal; });
    EXPECT_FALSE(view.findChild<QWidget*>("NavigationPane")->isVisible());
    EXPECT_GE(modes.count(), 2);
}

TEST(NavigationView, PaneHeaderAndFooterFrameTheItems) {
    TestApp();
    NavigationView view;
    view.SetSearchBox(new QLineEdit);
    view.SetContent(new QWidget);
    auto* header = new QWidget;
    auto* footer = new QWidget;
    view.SetPaneHeader(header);
    view.SetPaneFooter(footer);
    QWidget* pane = view.findChild<QWidget*>("NavigationPane");
    EXPECT_EQ(header->parentWidget(), pane);
    EXPECT_EQ(footer->parentWidget(), pane);
    QLayout* layout = pane->layout();
    const int items = layout->indexOf(view.MenuItems());
    EXPECT_EQ(layout->indexOf(header), items - 1);
    EXPECT_EQ(layout->indexOf(footer), items + 1);

    QPointer<QWidget> replaced = header;
    auto* newHeader = new QWidget;
    view.SetPaneHeader(newHeader);
    EXPECT_TRUE(replaced.isNull());
    EXPECT_EQ(view.PaneHeader(), newHeader);
    EXPECT_EQ(layout->indexOf(newHeader), layout->indexOf(view.MenuItems()) - 1);

    view.resize(1200, 600);
    view.show();
    EXPECT_TRUE(footer->isVisible());
    view.SetPaneOpen(false);
    EXPECT_FALSE(footer->isVisible()); // the closed pane shows icons only
    EXPECT_FALSE(newHeader->isVisible());
}

TEST(SmallControls, ToggleBusyElidedGlyph) {
    TestApp();
    ToggleSwitch toggle;
    EXPECT_EQ(toggle.CurrentContent(), "Off");
    QSignalSpy toggled(&toggle, &ToggleSwitch::toggled);
    toggle.click();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(toggle.CurrentContent(), "On");
    EXPECT_EQ(toggled.count(), 1);

    BusyIndicator ring;
    EXPECT_FALSE(ring.IsActive());
    ring.SetActive(true);
    EXPECT_TRUE(ring.IsActive());

    ElidedLabel label("A heading far too long to fit");
    label.resize(60, 20);
    EXPECT_TRUE(label.ShownText().endsWith(QChar(0x2026)));
    label.resize(1000, 20);
    EXPECT_EQ(label.ShownText(), "A heading far too long to fit");

    FontIcon icon(0xE713, 18);
    EXPECT_EQ(icon.property("glyph").toUInt(), 0xE713u);
    EXPECT_EQ(icon.size(), QSize(18, 18));
    for (char32_t glyph : {0xE713, 0xE737, 0xE756, 0xE77F, 0xE8A9, 0xE8B7, 0xE765, 0xE790, 0xE11A, 0xE113, 0xE74A,
                           0xE74B, 0xE74D})
        EXPECT_TRUE(HasGlyphPicture(glyph));
    EXPECT_FALSE(GlyphIcon(0xE737).isNull());
}

} // namespace
} // namespace wexen::settings
