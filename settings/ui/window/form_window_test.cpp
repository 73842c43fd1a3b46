// The form inside the real window, against the development backend.
#include "settings/ui/window/settings_window.h"

#include "settings/backend/backend_client.h"
#include "settings/ui/controls/navigation_view.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/form/field_card.h"
#include "settings/ui/form/raise_channel.h"
#include "settings/ui/controls/ui_test_support.h"
#include "tests/support/process_state.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace wexen::settings {
namespace {

using testing::FindById;
using testing::TestApp;
using testing::WaitUntil;

std::vector<std::string> CommandLine(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(file, argument, '\0');)
        arguments.push_back(argument);
    return arguments;
}

// Whether the instance `pid` listens for raise requests: its socket is made
// elsewhere and moved to its path only once it listens.
bool Listening(pid_t pid) { return std::filesystem::exists(RaiseSocketPath(pid)); }

using test_files::IsGone;
using test_files::IsRunning;

class FormWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(folder_.isValid());
        config_ = folder_.filePath("wexen.toml").toStdString();
        QDir(folder_.path()).mkdir("my favorites");
        favorites_ = folder_.filePath("my favorites/picker.wexen.toml").toStdString();
    }
    void TearDown() override {
        for (pid_t pid : favoritesWindows_)
            if (IsRunning(pid))
                ::kill(pid, SIGTERM);
    }

    void Open(std::optional<std::string> pickerPath) {
        window_ = std::make_unique<SettingsWindow>(config_, std::move(pickerPath), false, [] {
            return std::make_shared<BackendClient>(WEXEN_OUT_DIR "/wexen", std::chrono::seconds(30));
        });
        window_->show();
        window_->Launch(window_->InitializeAsync());
        ASSERT_TRUE(WaitUntil([&] { return !window_->Busy(); }));
        ASSERT_NE(window_->ActiveSnapshot(), nullptr);
    }
    void Open() { Open(favorites_); }

    void Select(const std::string& section) {
        auto* navigation = FindById<NavigationView>(*window_, "SettingsNavigation");
        navigation->SelectItem(navigation->FindItem(QString::fromStdString("Section-" + section)));
        ASSERT_TRUE(WaitUntil([&] { return !window_->Busy() && window_->CurrentSection() == section; }));
    }
    void Search(const QString& text) {
        auto* box = FindById<QLineEdit>(*window_, "SearchSettings");
        box->clear();
        QTest::keyClicks(box, text);
    }
    QString Status() const { return FindById<QLabel>(*window_, "SettingsStatus")->text(); }
    template <class T = QWidget>
    T* Find(const std::string& id) const { return FindById<T>(*window_, id.c_str()); }

    QTemporaryDir folder_;
    std::string config_;
    std::string favorites_;
    std::unique_ptr<SettingsWindow> window_;
    std::vector<pid_t> favoritesWindows_;
};

TEST_F(FormWindowTest, EveryFieldOfTheDocumentGetsItsEditor) {
    Open();
    const auto snapshot = window_->ActiveSnapshot();
    for (const char* section : {"window", "terminal", "clipboard", "panes", "picker", "keybindings", "effects"}) {
        Select(section);
        for (const auto& field : *snapshot->Fields) {
            if (field->Section != section)
                continue;
            // The appearance card's own controls edit the typography and the theme.
            static const std::map<std::string, std::string> appearanceControls{
                {"terminal.font_family", "terminal.font_family"},
                {"terminal.font_weight", "terminal.font_weight.Editor"},
                {"terminal.font_size", "terminal.font_size.Editor"},
                {"terminal.line_height", "terminal.line_height.Editor"},
                {"terminal.theme", "terminal.theme"},
            };
            if (auto control = appearanceControls.find(field->Id()); control != appearanceControls.end()) {
                EXPECT_NE(Find(control->second), nullptr) << field->Id();
                continue;
            }
            QWidget* editor = Find(EditorAutomationId(*field));
            ASSERT_NE(editor, nullptr) << field->Id();
            EXPECT_EQ(editor->accessibleName().toStdString(), SettingsWindow::Label(*field->Key)) << field->Id();
            EXPECT_EQ(editor->accessibleDescription().toStdString(), field->Help.value_or(""));
        }
    }
    // Building every section wrote nothing.
    EXPECT_EQ(window_->DirtyCount(), 0);
    EXPECT_EQ(Status(), "No unsaved changes");
}

// Counts the enabled-state changes of widgets inside the cards.
class CardEnabledChanges : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && object->isWidgetType())
            for (QObject* parent = object; parent; parent = parent->parent())
                if (parent->objectName() == "SettingsCardRun") {
                    ++count;
                    break;
                }
        return false;
    }
};

TEST_F(FormWindowTest, CardsAreMadeEnabledAndSectionChangesLeaveThemSo) {
    // A card made in a disabled page would be disabled at once and enabled
    // again; a section change that disabled the page would do so to every
    // card built so far.
    CardEnabledChanges changes;
    TestApp().installEventFilter(&changes);
    Open();
    Select("terminal");
    Select("window");
    Select("clipboard");
    TestApp().removeEventFilter(&changes);
    EXPECT_EQ(changes.count, 0);
    auto* title = Find("window.title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isEnabled());
}

TEST_F(FormWindowTest, TheFooterFollowsEditsAndSaves) {
    Open();
    auto* title = Find<QLineEdit>("window.title");
    ASSERT_NE(title, nullptr);
    title->setText("Work");
    EXPECT_EQ(Status(), "1 unsaved change");
    EXPECT_EQ(window_->windowTitle(), "Wexen Settings *");
    Find<QAbstractButton>("window.start_maximized")->click();
    EXPECT_EQ(Status(), "2 unsaved changes");
    title->setText("");
    EXPECT_EQ(Status(), "1 unsaved change");

    Find<QPushButton>("Save")->click();
    auto* notice = Find<NoticeBar>("SettingsFeedback");
    ASSERT_TRUE(WaitUntil([&] { return !window_->Busy(); }));
    ASSERT_TRUE(notice->IsOpen());
    EXPECT_EQ(notice->Severity(), NoticeSeverity::Success);
    EXPECT_EQ(Status(), "No unsaved changes");
    EXPECT_EQ(window_->windowTitle(), "Wexen Settings");
    // The next edit closes the "Saved" notice.
    Find<QComboBox>("window.titlebar")->setCurrentIndex(1);
    EXPECT_FALSE(notice->IsOpen());
    EXPECT_EQ(Status(), "1 unsaved change");
}

TEST_F(FormWindowTest, AnArgumentListWritesItsItemsIntoTheDraft) {
    Open();
    Select("terminal");
    const auto snapshot = window_->ActiveSnapshot();
    std::shared_ptr<SettingsField> args;
    for (const auto& field : *snapshot->Fields)
        if (field->Id() == "terminal.shell_args")
            args = field;
    ASSERT_NE(args, nullptr);
    const std::size_t before = args->Items->size();
    auto* add = Find<QPushButton>("terminal.shell_args.AddItem");
    ASSERT_NE(add, nullptr);
    add->click();
    auto* item = Find("terminal.shell_args.Item." + std::to_string(before));
    ASSERT_NE(item, nullptr);
    QTest::keyClicks(item, "--login");
    EXPECT_EQ(args->Items->size(), before + 1);
    EXPECT_EQ(args->Items->back(), "--login");
    EXPECT_EQ(Status(), "1 unsaved change");
}

TEST_F(FormWindowTest, TheAppearanceCardSurvivesSectionsAndSearches) {
    Open();
    Select("terminal");
    QWidget* card = Find("AppearanceCard");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_NE(card->findChild<QWidget*>("terminal.font_family"), nullptr);
    // Foreground and background are cards of their own beside it.
    auto* foreground = Find("terminal.foreground");
    ASSERT_NE(foreground, nullptr);
    EXPECT_FALSE(card->isAncestorOf(foreground));

    Select("window");
    EXPECT_EQ(Find("AppearanceCard"), nullptr);
    EXPECT_FALSE(card->isWindow());
    EXPECT_FALSE(card->isVisible());

    Search("FONT");
    EXPECT_EQ(Find("AppearanceCard"), card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(FindById<QLabel>(*window_, "PageDescription")->text(), "5 matching settings");
}

TEST_F(FormWindowTest, AStoredThemeWithoutAPreviewLeavesTheTerminalSectionEditable) {
    Open();
    // The development backend refuses a theme it does not know in the file;
    // a host that keeps a renamed or removed theme sends a snapshot like this.
    const auto stored = window_->ActiveSnapshot();
    for (const auto& field : *stored->Fields)
        if (field->Id() == "terminal.theme")
            field->Input = "retired-theme";
    window_->LoadSnapshot(stored);
    Select("terminal");
    const QString unknown = QStringLiteral("No preview exists for theme retired-theme.");
    ASSERT_NE(Find("AppearanceCard"), nullptr);
    auto* theme = Find<QComboBox>("terminal.theme");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->currentIndex(), -1);
    EXPECT_EQ(Find<QLabel>("terminal.theme.Validation")->text(), unknown);
    auto* notice = Find<NoticeBar>("SettingsFeedback");
    ASSERT_TRUE(WaitUntil([&] { return notice->IsOpen(); }));
    EXPECT_EQ(notice->Message(), unknown);
    // Reported once: a round trip through another section says nothing new.
    notice->SetOpen(false);
    Select("window");
    Select("terminal");
    // A report is queued while the card is built: whatever the round trip
    // queued has run once the queue has been run.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(notice->IsOpen());
    const std::string log = testing::ReadDiagnosticLog();
    std::size_t entries = 0;
    for (auto at = log.find(unknown.toStdString()); at != std::string::npos; at = log.find(unknown.toStdString(), at + 1))
        ++entries;
    EXPECT_EQ(entries, 1u);

    // The other fields of the section and of the card are editable.
    auto* size = Find<QLineEdit>("terminal.font_size");
    ASSERT_NE(size, nullptr);
    size->setText("16");
    EXPECT_EQ(Status(), "1 unsaved change");
    theme->setCurrentIndex(0);
    EXPECT_EQ(Status(), "2 unsaved changes");
    EXPECT_FALSE(Find<QLabel>("terminal.theme.Validation")->isVisible());
    const auto snapshot = window_->ActiveSnapshot();
    for (const auto& field : *snapshot->Fields) {
        if (field->Id() == "terminal.theme") {
            EXPECT_EQ(field->Input, (*snapshot->ThemePreviews)[0].Id);
        }
    }
}

TEST_F(FormWindowTest, TheFavoritesCardStandsAtTheTopOfThePickerSectionOnly) {
    Open();
    EXPECT_EQ(Find("ManageFavorites"), nullptr);
    Select("picker");
    auto* manage = Find<QPushButton>("ManageFavorites");
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(manage->text(), "Manage favorites...");
    Search("launch");
    EXPECT_EQ(Find("ManageFavorites"), nullptr);
    EXPECT_NE(Find("picker.launch_mode"), nullptr);
}

TEST_F(FormWindowTest, ThePickerPathOfTheFirstSnapshotServesWithoutOne) {
    Open(std::nullopt);
    EXPECT_EQ(window_->PickerPath(), window_->ActiveSnapshot()->PickerPath);
    Open(std::string("  "));
    EXPECT_EQ(window_->PickerPath(), window_->ActiveSnapshot()->PickerPath);
    Open(favorites_);
    EXPECT_EQ(window_->PickerPath(), favorites_);
}

TEST_F(FormWindowTest, ManageFavoritesStartsOneFavoritesWindowAndOutlivesTheFirst) {
    Open();
    window_->FavoritesWindow() = FavoritesLauncher([] { return std::string(WEXEN_OUT_DIR "/settings/wexen-settings"); });
    Select("picker");
    Find<QPushButton>("ManageFavorites")->click();
    ChildProcess* process = window_->FavoritesWindow().Process();
    ASSERT_NE(process, nullptr);
    const pid_t first = process->Id();
    favoritesWindows_.push_back(first);
    // The program's arguments show once it has finished starting.
    ASSERT_TRUE(WaitUntil([&] { return CommandLine(first).size() > 1; }));
    EXPECT_EQ(CommandLine(first), (std::vector<std::string>{WEXEN_OUT_DIR "/settings/wexen-settings",
                                                            "--picker-config", favorites_, "--page",
                                                            "picker-favorites"}));
    // Once its window is up it listens; a second click raises it instead of starting another.
    ASSERT_TRUE(WaitUntil([&] { return Listening(first); }));
    Find<QPushButton>("ManageFavorites")->click();
    EXPECT_EQ(window_->FavoritesWindow().Process()->Id(), first);
    EXPECT_FALSE(Find<NoticeBar>("SettingsFeedback")->IsOpen());

    // Once it has ended the window's event loop reaps it, though the handle
    // is held; the next click then starts a new one.
    ASSERT_EQ(::kill(first, SIGTERM), 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsRunning(first); }));
    EXPECT_TRUE(WaitUntil([&] { return IsGone(first); }))
        << "state " << test_files::ProcessState(first);
    EXPECT_TRUE(window_->FavoritesWindow().Process()->HasExited());
    Find<QPushButton>("ManageFavorites")->click();
    const pid_t second = window_->FavoritesWindow().Process()->Id();
    favoritesWindows_.push_back(second);
    EXPECT_NE(second, first);

    // Closing the first window leaves the favorites window running.
    window_->close();
    ASSERT_TRUE(WaitUntil([&] { return window_->IsFinished(); }));
    EXPECT_EQ(window_->FavoritesWindow().Process(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return Listening(second); }));
    EXPECT_TRUE(IsRunning(second));
    // When it ends later, it leaves no zombie behind in this process.
    ASSERT_EQ(::kill(second, SIGTERM), 0);
    EXPECT_TRUE(WaitUntil([&] { return IsGone(second); })) << "state " << test_files::ProcessState(second);
}

} // namespace
} // namespace wexen::settings
