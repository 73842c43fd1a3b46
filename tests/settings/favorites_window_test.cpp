// The settings window in picker-page mode against the development backend
// (build/out/wexen --settings-host PATH --picker): the favorites page in the
// navigation pane and the content area, edits with the unsaved marker and
// footer, add, save to the file, reload, and the switch to another file.
#include "settings/ui/window/settings_window.h"

#include "settings/backend/backend_client.h"
#include "settings/ui/controls/navigation_view.h"
#include "settings/ui/controls/notice_bar.h"
#include "settings/ui/favorites/picker_favorites_editor.h"
#include "settings/ui/controls/ui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace wexen::settings {
namespace {

using testing::FindById;
using testing::TestApp;
using testing::WaitUntil;

// Gives an empty string when the file cannot be opened, so a check that some text is absent says
// more beside one that other text is present.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the whole text is in the file before
// a backend is asked to read it. Earlier content is replaced.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The tests lean on the order and the differences here: "Build" comes first and has arguments but
// no description, "Monitor" comes second and has a description but no arguments.
constexpr const char* kTwoFavorites =
    "version = 1\n\n[[favorites]]\nname = \"Build\"\nprogram = \"make\"\nargs = [\"-j\", \"8\"]\n"
    "\n[[favorites]]\nname = \"Monitor\"\ndescription = \"Processes\"\nprogram = \"top\"\n";

// Gives each test its own folder, favorites file and window, already loaded and idle with the
// first favorite selected. The ASSERT lines inside the helpers leave only the helper, so a test
// goes on after a helper has failed.
class FavoritesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(folder_.isValid());
        file_ = Path("picker.wexen.toml");
        WriteText(file_, kTwoFavorites);
        // The third argument is picker mode; the last test passes false and Favorites() throws.
        // The window gets its clients from this factory, which points each one at the built
        // program with a limit of 30 seconds.
        window_ = std::make_unique<SettingsWindow>(file_, std::nullopt, true, [this] {
            ++clientsMade_;
            return std::make_shared<BackendClient>(WEXEN_OUT_DIR "/wexen", std::chrono::seconds(30));
        });
        window_->show();
        window_->Launch(window_->InitializeAsync());
        // A window also becomes idle after a load that failed, so the snapshot is checked as well
        // before a test begins.
        WaitIdle();
        ASSERT_NE(window_->ActiveSnapshot(), nullptr);
    }
    void TearDown() override {
        if (window_->Closed()) {
            WaitUntil([&] { return window_->IsFinished(); });
        } else {
            // A test that stopped early can leave a question open, and the operation behind it
            // would stay pending. Rejecting it lets the wait below end before the window is
            // destroyed.
            if (auto* dialog = OpenDialog())
                dialog->reject();
            WaitUntil([&] { return !window_->Busy() && !window_->DialogIsOpen(); });
            window_->hide();
        }
        window_.reset();
        // What the window left to delete later goes with it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string Path(const char* name) const { return folder_.filePath(name).toStdString(); }
    // Call this after the action that starts the work: a window that is not busy yet satisfies the
    // condition too.
    void WaitIdle() { ASSERT_TRUE(WaitUntil([&] { return !window_->Busy(); })) << "the window stayed busy"; }
    // An id that is not in the window gives null, which the first test uses to show that the
    // ordinary settings navigation is absent.
    template <class T = QWidget>
    T* Find(const char* id) const { return FindById<T>(*window_, id); }
    QListWidget* Items() const { return Find<NavigationView>("FavoritesNavigation")->MenuItems(); }
    // Reads the selection of the list itself, not the page beside it. An empty string means that
    // nothing is selected, as after a removal under a search.
    QString SelectedId() const {
        const auto selected = Items()->selectedItems();
        return selected.isEmpty() ? QString()
                                  : selected.front()->data(NavigationView::kAutomationIdRole).toString();
    }
    QString Status() const { return Find<QLabel>("SettingsStatus")->text(); }
    QString Heading() const { return Find<QLabel>("SettingsHeading")->text(); }
    // Box("program") looks up "favorite.program". The joined string is a temporary that lives
    // until the whole expression ends, so its c_str() stays valid during the search.
    QLineEdit* Box(const char* key) const { return Find<QLineEdit>((std::string("favorite.") + key).c_str()); }
    // The search for children returns hidden dialogs as well, so only a visible one counts as
    // open.
    QuestionDialog* OpenDialog() const {
        for (auto* dialog : window_->findChildren<QuestionDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    // Waits for the question, since it may appear only after the click that caused it has
    // returned. In these tests "PrimaryButton" goes ahead and "CloseButton" cancels. The operation
    // may still be running on return, so callers that need its result wait again.
    void Answer(const char* button) {
        ASSERT_TRUE(WaitUntil([&] { return OpenDialog() != nullptr; }));
        FindById<QPushButton>(*OpenDialog(), button)->click();
        // The operation goes on (busy, or done) once the question has gone.
        ASSERT_TRUE(WaitUntil([&] { return !window_->DialogIsOpen(); }));
    }
    // Goes through the controls as a person would: show the path box, fill it, confirm. It does
    // not wait, because with unsaved changes a question comes first and the caller has to answer
    // it.
    void OpenFile(const std::string& path) {
        Find<QPushButton>("ChangePickerFile")->click();
        Find<QLineEdit>("PickerConfigPath")->setText(QString::fromStdString(path));
        Find<QPushButton>("OpenPickerConfig")->click();
    }
    // The status text, the title without its " *" and the disabled Save button must all agree, so
    // a marker left behind in one place fails the check.
    bool Clean() const {
        return Status() == "No unsaved changes" && window_->windowTitle() == "Picker favorites" &&
               !Find("Save")->isEnabled();
    }

    // Members are destroyed in reverse order, so the folder outlives the window that works on a
    // file in it.
    QTemporaryDir folder_;
    std::string file_;
    std::unique_ptr<SettingsWindow> window_;
    int clientsMade_ = 0;
};

TEST_F(FavoritesWindowTest, ThePageListsTheFavoritesAndShowsTheSelectedOne) {
    auto* navigation = Find<NavigationView>("FavoritesNavigation");
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(Find("SettingsNavigation"), nullptr);
    EXPECT_EQ(Items()->count(), 2);
    EXPECT_EQ(SelectedId(), "Favorite-1");
    EXPECT_EQ(Heading(), "Build");
    EXPECT_EQ(Find<QLabel>("PageDescription")->text(),
              "Edit details, launch settings, and availability. Changes apply the next time the picker opens.");
    EXPECT_EQ(Find<QLabel>("FavoritesCount")->text(), "2 favorites");
    EXPECT_EQ(Find<QLabel>("PickerFileName")->text(), "picker.wexen.toml");
    EXPECT_EQ(Box("program")->text(), "make");
    EXPECT_TRUE(Clean());
    EXPECT_TRUE(Find("Reload")->isEnabled());

    // The page sits in the window: its view in the content area, its
    // header above the list and its footer below it, in the open pane.
    navigation->SetPaneOpen(true);
    // Searches below the content area instead of the whole window, so this also proves where the
    // page's view was placed.
    EXPECT_EQ(Find("SettingsContent")->findChild<QWidget*>("FavoriteDetailsScroll")->isVisible(), true);
    EXPECT_FALSE(Find("ContentGrid")->isVisible());
    EXPECT_EQ(navigation->PaneHeader(), Find("FavoritesPaneHeader"));
    EXPECT_EQ(navigation->PaneFooter(), Find("FavoritesPaneFooter"));
    for (const char* id : {"AddFavorite", "MoveFavoriteUp", "MoveFavoriteDown", "RemoveFavorite", "ChangePickerFile"})
        EXPECT_TRUE(Find(id)->isVisible()) << id;
    // The first of two favorites is selected, so it can move down but not up.
    EXPECT_FALSE(Find("MoveFavoriteUp")->isEnabled());
    EXPECT_TRUE(Find("MoveFavoriteDown")->isEnabled());
    EXPECT_EQ(Items()->item(0)->data(NavigationView::kGlyphRole).toUInt(), 0xE113u);

    // Choosing the other favorite shows its cards.
    Items()->setCurrentRow(1);
    EXPECT_EQ(Heading(), "Monitor");
    EXPECT_EQ(Box("description")->text(), "Processes");

    // Typing in the search box filters the list; clearing it shows all again.
    auto* search = Find<QLineEdit>("SearchSettings");
    // "Build" has the argument "-j" and "Monitor" has no arguments, so one of the two remains.
    QTest::keyClicks(search, "-J");
    EXPECT_FALSE(Items()->item(0)->isHidden()); // its arguments match in any letter case
    EXPECT_TRUE(Items()->item(1)->isHidden());
    EXPECT_EQ(Find<QLabel>("FavoritesCount")->text(), "1 of 2 favorites");
    search->selectAll();
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(Find<QLabel>("FavoritesCount")->text(), "2 favorites");
}

TEST_F(FavoritesWindowTest, EditsMarkTheWindowAndAnEditBackCleansIt) {
    Box("program")->setText("make -k");
    EXPECT_EQ(Status(), "1 unsaved change");
    EXPECT_EQ(window_->windowTitle(), "Picker favorites *");
    EXPECT_TRUE(Find("Save")->isEnabled());
    // The count is per page, not per field, so it stays at 1 however many boxes differ.
    EXPECT_EQ(window_->DirtyCount(), 1);

    // A second edit is still one change of the page; the name follows into the list and heading.
    Box("name")->setText("Build all");
    EXPECT_EQ(Status(), "1 unsaved change");
    EXPECT_EQ(Heading(), "Build all");
    EXPECT_EQ(Items()->item(0)->data(Qt::ToolTipRole).toString(), "Build all");

    // A change is judged against the loaded values, not by whether a box was touched. Restoring
    // the name alone would leave "make -k" as a difference, so both go back before the check.
    Box("name")->setText("Build");
    Box("program")->setText("make");
    EXPECT_TRUE(Clean());
}

TEST_F(FavoritesWindowTest, AnAddedFavoriteIsSavedToTheFileAndStaysSelected) {
    Find<QPushButton>("AddFavorite")->click();
    EXPECT_EQ(Items()->count(), 3);
    // The id follows the prefix "Favorite-", so this is id -1, held by an entry the backend has
    // not numbered yet. After the save it is third in the file and becomes "Favorite-3".
    EXPECT_EQ(SelectedId(), "Favorite--1");
    EXPECT_EQ(Heading(), "New favorite");
    EXPECT_EQ(Find<QLabel>("FavoritesCount")->text(), "3 favorites");
    EXPECT_EQ(Status(), "1 unsaved change");
    Box("program")->setText("htop");

    Find<QPushButton>("Save")->click();
    WaitIdle();
    auto* notice = Find<NoticeBar>("SettingsFeedback");
    EXPECT_TRUE(notice->IsOpen());
    EXPECT_EQ(notice->Title(), "Saved");
    EXPECT_EQ(notice->Message(), "Picker favorites saved. Changes apply the next time the picker opens.");
    EXPECT_TRUE(Clean());
    // The saved favorites come back with the backend's ids; the new one is selected again by name.
    EXPECT_EQ(SelectedId(), "Favorite-3");
    EXPECT_EQ(Heading(), "New favorite");

    const std::string text = ReadText(file_);
    // The fixture writes its strings in double quotes, while the backend saves them in single
    // quotes, so the match shows text that the save wrote.
    EXPECT_NE(text.find("name = 'New favorite'"), std::string::npos) << text;
    EXPECT_NE(text.find("program = 'htop'"), std::string::npos) << text;

    // The next edit closes the Saved notice.
    Box("description")->setText("Interactive");
    EXPECT_FALSE(notice->IsOpen());
}

// A person who searches, removes what they see and saves loses only that.
TEST_F(FavoritesWindowTest, RemoveUnderASearchTakesOnlyTheFavoriteShown) {
    // Changes the file behind the window's back. The window has no edits, so Reload goes ahead
    // without a question and the added entry becomes the third.
    WriteText(file_, std::string(kTwoFavorites) + "\n[[favorites]]\nname = \"Remote shell\"\nprogram = \"ssh\"\n");
    Find<QPushButton>("Reload")->click();
    WaitIdle();
    ASSERT_EQ(Items()->count(), 3);
    EXPECT_EQ(SelectedId(), "Favorite-1");

    QTest::keyClicks(Find<QLineEdit>("SearchSettings"), "remote");
    EXPECT_EQ(SelectedId(), "Favorite-3"); // "Build" is hidden, so it is not selected
    EXPECT_EQ(Heading(), "Remote shell");
    // Two favorites stand above this one, yet both move buttons are off while the search hides
    // them.
    EXPECT_FALSE(Find("MoveFavoriteUp")->isEnabled());
    EXPECT_FALSE(Find("MoveFavoriteDown")->isEnabled());
    Find<QToolButton>("RemoveFavorite")->click();
    // The search is still active and hides the remaining two, so the selection becomes empty
    // instead of passing to a favorite that the person cannot see.
    EXPECT_EQ(SelectedId(), "");
    EXPECT_FALSE(Find("RemoveFavorite")->isEnabled());
    // A click on a disabled button does nothing. Had it removed a hidden favorite, "Build" or
    // "Monitor" would be gone from the saved file below.
    Find<QToolButton>("RemoveFavorite")->click();

    Find<QPushButton>("Save")->click();
    WaitIdle();
    const std::string text = ReadText(file_);
    EXPECT_EQ(text.find("Remote shell"), std::string::npos) << text;
    EXPECT_NE(text.find("name = 'Build'"), std::string::npos) << text;
    EXPECT_NE(text.find("name = 'Monitor'"), std::string::npos) << text;
}

TEST_F(FavoritesWindowTest, ReloadReadsTheFileAgainAndAsksFirstWithChanges) {
    WriteText(file_, std::string(kTwoFavorites) + "\n[[favorites]]\nname = \"Python\"\nprogram = \"python3\"\n");
    Find<QPushButton>("Reload")->click();
    WaitIdle();
    // Nothing was edited, so the reload has finished without asking.
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(Items()->count(), 3);
    EXPECT_EQ(Heading(), "Build"); // the selection is kept by name
    EXPECT_TRUE(Clean());

    Box("program")->setText("ninja");
    Find<QPushButton>("Reload")->click();
    Answer("CloseButton"); // Cancel keeps the draft
    EXPECT_EQ(Box("program")->text(), "ninja");
    EXPECT_EQ(Status(), "1 unsaved change");

    Find<QPushButton>("Reload")->click();
    // Agreeing drops the draft: "ninja" gives way to the "make" that is still in the file.
    Answer("PrimaryButton");
    WaitIdle();
    EXPECT_EQ(Box("program")->text(), "make");
    EXPECT_TRUE(Clean());
}

TEST_F(FavoritesWindowTest, AnotherFileReplacesTheBackendOnlyOnceItHasLoaded) {
    const std::string other = Path("other.wexen.toml");
    WriteText(other, "version = 1\n\n[[favorites]]\nname = \"Python\"\nprogram = \"python3\"\n");
    // Kept for the whole test: comparing with it shows whether the window has changed its backend,
    // and it tells whether the old one was disposed.
    const auto first = window_->Client();

    // Unsaved changes: the question first; declining keeps everything.
    Box("program")->setText("ninja");
    OpenFile(other);
    ASSERT_TRUE(WaitUntil([&] { return OpenDialog() != nullptr; }));
    EXPECT_EQ(FindById<QLabel>(*OpenDialog(), "DialogTitle")->text(), "Change favorites file?");
    Answer("CloseButton");
    // Declining also puts the path box back to the file that is still open.
    EXPECT_EQ(Find<QLineEdit>("PickerConfigPath")->text().toStdString(), file_);
    EXPECT_EQ(window_->Client(), first);
    EXPECT_EQ(Heading(), "Build");

    // A file the backend refuses keeps the current file, its backend and the draft.
    const std::string invalid = Path("invalid.wexen.toml");
    // The version is fine and only the unknown key makes the backend refuse the file.
    WriteText(invalid, "version = 1\nunknown = 2\n");
    OpenFile(invalid);
    // This agrees to give up the draft, but the draft may go only once the new file has loaded.
    // The load fails, so "ninja" must still be in the box below.
    Answer("PrimaryButton");
    WaitIdle();
    auto* notice = Find<NoticeBar>("SettingsFeedback");
    EXPECT_TRUE(notice->IsOpen());
    EXPECT_EQ(notice->Severity(), NoticeSeverity::Error);
    EXPECT_EQ(window_->Client(), first);
    EXPECT_FALSE(first->Disposed());
    EXPECT_EQ(Box("program")->text(), "ninja");
    EXPECT_EQ(Find<QLabel>("PickerFileName")->text(), "picker.wexen.toml");

    // A good file: the new backend takes over and the old one is disposed.
    OpenFile(other);
    // The refused file left the draft unsaved, so the same question comes up again.
    Answer("PrimaryButton");
    WaitIdle();
    EXPECT_NE(window_->Client(), first);
    EXPECT_TRUE(first->Disposed());
    EXPECT_FALSE(notice->IsOpen());
    EXPECT_EQ(Heading(), "Python");
    EXPECT_EQ(Items()->count(), 1);
    EXPECT_EQ(Find<QLabel>("PickerFileName")->text(), "other.wexen.toml");
    EXPECT_TRUE(Clean());
    EXPECT_EQ(window_->ActiveSnapshot()->Path, other);

    // Saves now go to the new file.
    Box("program")->setText("python3.12");
    Find<QPushButton>("Save")->click();
    WaitIdle();
    EXPECT_NE(ReadText(other).find("python3.12"), std::string::npos);
    // The first file never held "python3", and the short form would match both the loaded
    // "python3" and the edited "python3.12".
    EXPECT_EQ(ReadText(file_).find("python3"), std::string::npos);
}

TEST_F(FavoritesWindowTest, ClosingWithUnsavedFavoritesAsksAndCanSave) {
    Find<QToolButton>("RemoveFavorite")->click();
    EXPECT_EQ(Items()->count(), 1);
    // Removing the selected first favorite passes the selection to the one that remains.
    EXPECT_EQ(Heading(), "Monitor");
    EXPECT_EQ(Status(), "1 unsaved change");
    window_->close();
    ASSERT_TRUE(WaitUntil([&] { return OpenDialog() != nullptr; }));
    EXPECT_EQ(FindById<QLabel>(*OpenDialog(), "DialogContent")->text(), "Your favorites have unsaved changes.");
    Answer("PrimaryButton");
    // The file is read only after the window has finished, since the save runs on after the
    // question has gone.
    ASSERT_TRUE(WaitUntil([&] { return window_->IsFinished(); }));
    const std::string text = ReadText(file_);
    EXPECT_EQ(text.find("Build"), std::string::npos) << text;
    EXPECT_NE(text.find("Monitor"), std::string::npos) << text;
}

TEST_F(FavoritesWindowTest, TheFavoritesPageBelongsToPickerModeOnly) {
    EXPECT_NO_THROW(window_->Favorites());
    // This window is neither shown nor launched: the refusal depends on the mode alone and needs
    // no loaded file.
    SettingsWindow main(file_, std::nullopt, false);
    // The message is part of the check, so the exception is caught here, and reaching the line
    // after the call counts as a failure.
    try {
        main.Favorites();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "This window does not edit favorites.");
    }
}

} // namespace
} // namespace wexen::settings
