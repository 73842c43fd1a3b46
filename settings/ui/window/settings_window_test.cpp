// The window's element tree, initial state and shell behaviour, without a backend.
#include "settings/ui/window/settings_window.h"

#include "settings/backend/backend_client.h"
#include "settings/backend/errors.h"
#include "settings/ui/controls/busy_indicator.h"
#include "settings/ui/controls/elided_label.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/controls/ui_test_support.h"
#include "settings/ui/controls/plain_text.h"
#include "settings/ui/window/window_geometry.h"

#include <QCoro/QCoroTimer>
#include <QTextDocument>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace wexen::settings {
namespace {

using testing::FindById;
using testing::TestApp;
using testing::WaitUntil;

SettingsWindow::ClientFactory Unstarted() {
    return [] {
        return std::make_shared<BackendClient>("/nonexistent/wexen", std::chrono::seconds(5));
    };
}

std::unique_ptr<SettingsWindow> MakeWindow(bool pickerPage = false) {
    TestApp();
    return std::make_unique<SettingsWindow>("/home/user/.config/wexen/wexen.toml",
                                            std::optional<std::string>(), pickerPage, Unstarted());
}

QString StyleOf(const QWidget* widget) { return widget->property(kStyleProperty).toString(); }

TEST(SettingsWindowShell, EveryAutomationIdIsThere) {
    auto window = MakeWindow();
    for (const char* id : {"SearchSettings", "SettingsHeading", "SettingsFeedback",
                           "AppearancePreviewBlock", "SettingsPropertiesScroll", "SettingsStatus",
                           "OpenToml", "Reload", "Save"})
        EXPECT_NE(FindById(*window, id), nullptr) << id;
    EXPECT_NE(FindById<NoticeBar>(*window, "SettingsFeedback"), nullptr);
    EXPECT_NE(FindById<QScrollArea>(*window, "SettingsPropertiesScroll"), nullptr);
}

TEST(SettingsWindowShell, InitialStateIsWorkingAndDisabled) {
    auto window = MakeWindow();
    EXPECT_EQ(window->windowTitle(), "Wexen Settings");
    EXPECT_EQ(FindById<QLabel>(*window, "SettingsStatus")->text(), "Working...");
    for (const char* id : {"Save", "Reload", "OpenToml"})
        EXPECT_FALSE(FindById(*window, id)->isEnabled()) << id;
    EXPECT_FALSE(FindById(*window, "SearchSettings")->isEnabled());
    EXPECT_FALSE(FindById(*window, "SettingsNavigation")->isEnabled());
    EXPECT_FALSE(FindById(*window, "SettingsContent")->isEnabled());
    EXPECT_TRUE(window->Busy());
    EXPECT_FALSE(window->Started());
    EXPECT_EQ(FindById<ElidedLabel>(*window, "SettingsHeading")->text(), "Settings");
    EXPECT_EQ(FindById<QLabel>(*window, "PageDescription")->text(), "Loading your configuration...");
    auto* ring = FindById<BusyIndicator>(*window, "LoadingRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsActive());
    EXPECT_EQ(ring->size(), QSize(32, 32));
    EXPECT_FALSE(FindById<NoticeBar>(*window, "SettingsFeedback")->IsOpen());
    EXPECT_FALSE(FindById(*window, "AppearancePreviewBlock")->isVisibleTo(window.get()));
    // Before the first snapshot the Open TOML tooltip names the launch path.
    EXPECT_EQ(FindById(*window, "OpenToml")->toolTip(), "/home/user/.config/wexen/wexen.toml");
    EXPECT_EQ(FindById(*window, "Save")->toolTip(), "Save terminal settings");
}

TEST(SettingsWindowShell, SectionsInTheNavigationPane) {
    auto window = MakeWindow();
    auto* items = FindById<QListWidget>(*window, "MenuItems");
    ASSERT_NE(items, nullptr);
    const char* keys[] = {"window", "terminal", "clipboard", "panes", "picker", "keybindings", "effects"};
    const char* labels[] = {"Window", "Terminal", "Clipboard", "Panes", "Picker", "Keybindings", "Effects"};
    const uint glyphs[] = {0xE737, 0xE756, 0xE77F, 0xE8A9, 0xE8B7, 0xE765, 0xE790};
    ASSERT_EQ(items->count(), 7);
    for (int i = 0; i < 7; ++i) {
        QListWidgetItem* item = items->item(i);
        EXPECT_EQ(item->data(NavigationView::kTagRole).toString(), keys[i]);
        EXPECT_EQ(item->data(NavigationView::kAutomationIdRole).toString(),
                  QString("Section-") + keys[i]);
        EXPECT_EQ(item->data(NavigationView::kLabelRole).toString(), labels[i]);
        EXPECT_EQ(item->data(NavigationView::kGlyphRole).toUInt(), glyphs[i]);
    }
    // "window" is selected, and selecting it under construction loaded nothing.
    ASSERT_EQ(items->selectedItems().size(), 1);
    EXPECT_EQ(items->selectedItems().front()->data(NavigationView::kTagRole).toString(), "window");
    EXPECT_FALSE(window->Started());
    EXPECT_EQ(window->CurrentSection(), "window");
}

TEST(SettingsWindowShell, SizesStylesAndTexts) {
    auto window = MakeWindow();
    EXPECT_EQ(FindById(*window, "TitleBar")->height(), 48);
    auto* title = FindById<QLabel>(*window, "TitleBarText");
    EXPECT_EQ(title->text(), "Wexen Settings");
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    auto* save = FindById<QPushButton>(*window, "Save");
    EXPECT_EQ(save->text(), "Save");
    EXPECT_EQ(save->minimumWidth(), 96);
    EXPECT_EQ(StyleOf(save), "AccentButtonStyle");
    EXPECT_EQ(StyleOf(FindById(*window, "SettingsFooter")), "SettingsFooterStyle");
    EXPECT_EQ(StyleOf(FindById(*window, "AppearancePreviewBlock")), "SettingsCardStyle");
    EXPECT_EQ(StyleOf(FindById(*window, "SettingsRoot")), "SettingsFallbackRootStyle");
    EXPECT_EQ(StyleOf(FindById(*window, "SettingsStatus")), "SettingsSecondaryTextStyle");
    EXPECT_EQ(StyleOf(FindById(*window, "PageDescription")), "SettingsSecondaryTextStyle");
    EXPECT_EQ(FindById(*window, "AppearancePreviewBlock")->maximumHeight(), 300);
    EXPECT_EQ(FindById<QPushButton>(*window, "OpenToml")->text(), "Open TOML");
    EXPECT_EQ(FindById<QPushButton>(*window, "Reload")->text(), "Reload");
    auto* search = FindById<QLineEdit>(*window, "SearchSettings");
    EXPECT_EQ(search->placeholderText(), "Search settings");
    auto* query = search->findChild<QAction*>("QueryIcon");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->property("glyph").toUInt(), 0xE11Au);
    auto* scroll = FindById<QScrollArea>(*window, "SettingsPropertiesScroll");
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(FindById(*window, "SettingsNavigation")->findChild<QWidget*>("NavigationPane")->width(),
              220);
}

TEST(SettingsWindowShell, PickerPageMode) {
    auto window = MakeWindow(true);
    EXPECT_EQ(window->windowTitle(), "Picker favorites");
    EXPECT_EQ(FindById<QListWidget>(*window, "MenuItems")->count(), 0);
    EXPECT_EQ(FindById<QLineEdit>(*window, "SearchSettings")->placeholderText(), "Search favorites");
    EXPECT_EQ(FindById<QPushButton>(*window, "Save")->text(), "Save favorites");
    EXPECT_EQ(FindById(*window, "Save")->toolTip(), "Save favorites");
    EXPECT_EQ(FindById<ElidedLabel>(*window, "SettingsHeading")->text(), "Picker favorites");
    EXPECT_EQ(FindById<QLabel>(*window, "TitleBarText")->text(), "Picker favorites");
    // Before its first snapshot the favorites page holds the pane, empty.
    EXPECT_EQ(FindById(*window, "SettingsNavigation"), nullptr);
    ASSERT_NE(FindById(*window, "FavoritesNavigation"), nullptr);
    EXPECT_EQ(FindById<QLabel>(*window, "FavoritesCount")->text(), "");
    EXPECT_EQ(window->ActiveSnapshot(), nullptr);
    EXPECT_EQ(window->DirtyCount(), 0);
}

TEST(SettingsWindowShell, OpensCentredInTheWorkArea) {
    auto window = MakeWindow();
    QScreen* screen = window->screen();
    const double scale = screen->devicePixelRatio();
    const QRect area = screen->availableGeometry();
    const PixelRect expected = DesktopPlacement(
        {int(area.x() * scale), int(area.y() * scale), int(area.width() * scale),
         int(area.height() * scale)},
        scale);
    EXPECT_EQ(window->width(), int(expected.width / scale));
    EXPECT_EQ(window->height(), int(expected.height / scale));
    EXPECT_EQ(window->x(), int(expected.x / scale));
    EXPECT_EQ(window->y(), int(expected.y / scale));
}

TEST(SettingsWindowShell, MinimalDisplayModeIndentsTheHeader) {
    auto window = MakeWindow();
    window->show();
    window->resize(500, 600);
    auto* header = FindById(*window, "HeaderPanel");
    EXPECT_TRUE(WaitUntil([&] { return header->contentsMargins().left() == 48; }));
    window->resize(800, 600);
    EXPECT_TRUE(WaitUntil([&] { return header->contentsMargins().left() == 0; }));
}

TEST(SettingsWindowShell, StylesAndLabelsOfTheWindow) {
    TestApp();
    EXPECT_EQ(SettingsWindow::ThemeStyle("SettingsCardStyle").key, "SettingsCardStyle");
    for (const char* key : {"SettingsFallbackRootStyle", "SettingsSecondaryTextStyle",
                            "SettingsValidationTextStyle", "SettingsFooterStyle", "AccentButtonStyle"})
        EXPECT_NO_THROW(SettingsWindow::ThemeStyle(key)) << key;
    EXPECT_THROW(SettingsWindow::ThemeStyle("SettingsCardstyle"), InvalidOperationError);
    EXPECT_EQ(SettingsWindow::SectionGlyph("effects"), QString(QChar(0xE790)));
    EXPECT_EQ(SettingsWindow::Label("line_height"), "Line height");
    EXPECT_THROW(SettingsWindow::SectionDescription("favorite"), InvalidDataError);
}

TEST(SettingsWindowShell, WithoutASnapshotItClosesAtOnce) {
    auto window = MakeWindow();
    window->show();
    QSignalSpy finished(window.get(), &SettingsWindow::Finished);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(window->Closed());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(window->Client()->Disposed());
}

TEST(SettingsWindowShell, AnErrorThatNoOperationHandlesIsLoggedAndTheWindowRunsOn) {
    auto window = MakeWindow();
    window->Launch([]() -> QCoro::Task<> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        throw std::runtime_error("boom in a handler");
    }());
    window->RunHandler([] { throw std::logic_error("boom in a slot"); });
    // The handler's operation has ended once its error is in the log.
    EXPECT_TRUE(WaitUntil([] { return testing::ReadDiagnosticLog().find("boom in a handler") != std::string::npos; }));
    EXPECT_FALSE(FindById<NoticeBar>(*window, "SettingsFeedback")->IsOpen());
    const std::string log = testing::ReadDiagnosticLog();
    EXPECT_NE(log.find("boom in a handler"), std::string::npos) << log;
    EXPECT_NE(log.find("boom in a slot"), std::string::npos) << log;
    // An operational error of a synchronous handler is shown instead.
    window->RunHandler([] { throw InvalidDataError("Unsupported settings control: x."); });
    EXPECT_EQ(FindById<NoticeBar>(*window, "SettingsFeedback")->Message(),
              "Unsupported settings control: x.");
    // Every operation has ended: the window finishes as soon as it closes.
    window->close();
    EXPECT_TRUE(window->IsFinished());
}

TEST(PlainToolTip, MarkupStaysText) {
    TestApp();
    EXPECT_EQ(PlainToolTip("/home/user/wexen.toml"), "/home/user/wexen.toml");
    QTextDocument shown;
    shown.setHtml(PlainToolTip("/tmp/<b>x</b>/<img src=y>.toml"));
    EXPECT_EQ(shown.toPlainText(), "/tmp/<b>x</b>/<img src=y>.toml");
}

TEST(SettingsWindowShell, ErrorKindsThatAreOperational) {
    const auto operational = [](auto error) {
        return SettingsWindow::IsOperationalError(std::make_exception_ptr(error));
    };
    EXPECT_TRUE(operational(BackendException("x")));
    EXPECT_TRUE(operational(IoError("x")));
    EXPECT_TRUE(operational(EndOfStreamError("x")));
    EXPECT_TRUE(operational(FileNotFoundError("x")));
    EXPECT_TRUE(operational(InvalidDataError("x")));
    EXPECT_TRUE(operational(JsonError("x")));
    EXPECT_TRUE(operational(InvalidOperationError("x")));
    EXPECT_TRUE(operational(ObjectDisposedError("x")));
    EXPECT_TRUE(operational(ArgumentError("x")));
    EXPECT_TRUE(operational(ArgumentOutOfRangeError("x")));
    EXPECT_TRUE(operational(TimeoutError("x")));
    EXPECT_TRUE(operational(AccessDeniedError("x")));
    EXPECT_TRUE(operational(SystemError("x")));
    EXPECT_FALSE(operational(OperationCanceled()));
    EXPECT_FALSE(operational(std::runtime_error("x")));
    EXPECT_FALSE(operational(std::bad_alloc()));
    EXPECT_FALSE(operational(Exception("x")));
    EXPECT_FALSE(SettingsWindow::IsOperationalError(nullptr));
}

} // namespace
} // namespace wexen::settings
