// Switching the favorites page to another file with a fake client starter:
// the new client replaces the old one only after a complete picker snapshot,
// and every failure leaves the old file, its client and the draft in place.
#include "settings/ui/favorites/picker_file_switch.h"

#include "settings/backend/backend_client.h"
#include "settings/backend/errors.h"
#include "settings/backend/task_test_support.h"
#include "settings/ui/favorites/favorites_test_support.h"
#include "tests/support/temporary_folder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace wexen::settings::testing {
namespace {

using test_support::RunTask;

class FileSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        FavoritesApp();
        page.editor->Load(ThreeFavorites());
        windowClient = NewClient();
    }

    static std::shared_ptr<BackendClient> NewClient() {
        // Never started: the fake starter answers instead of a backend.
        return std::make_shared<BackendClient>("/nonexistent/wexen", std::chrono::seconds(30));
    }

    PickerFileSwitchHost Host() {
        PickerFileSwitchHost host;
        host.busy = &busy;
        host.dialogOpen = &dialogOpen;
        host.Closed = [this] { return closed; };
        host.RefreshStatus = [this] {
            ++refreshes;
            if (dialogOpen)
                sawDialogFlag = true;
            if (busy)
                sawBusyFlag = true;
        };
        host.Confirm = [this](QString title, QString content, QString primary) -> QCoro::Task<bool> {
            questions.push_back((title + "|" + content + "|" + primary).toStdString());
            co_return confirm;
        };
        host.NewClient = [this] {
            newClient = NewClient();
            return newClient;
        };
        host.StartClient = [this](std::shared_ptr<BackendClient>, std::string fullPath)
            -> QCoro::Task<std::shared_ptr<SettingsSnapshot>> {
            startedOn.push_back(fullPath);
            if (startFailure)
                std::rethrow_exception(startFailure);
            std::shared_ptr<SettingsSnapshot> answer = nextSnapshot; // a copy: the test keeps its own
            co_return answer;
        };
        host.AdoptClient = [this](std::shared_ptr<BackendClient> client) {
            windowClient->Dispose();
            windowClient = std::move(client);
        };
        host.CloseNotice = [this] { ++noticeCloses; };
        host.RenderFields = [this] { ++renders; };
        host.ShowError = [this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                shownErrors.emplace_back(e.what());
            }
        };
        host.IsOperationalError = [](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const Exception&) {
                return true;
            } catch (...) {
                return false;
            }
        };
        return host;
    }

    void Switch(const std::string& path) { RunTask(SwitchPickerFileAsync(Host(), *page.editor, path)); }

    // The old file, its client and the draft are still in place.
    void ExpectUnchanged(const std::shared_ptr<SettingsSnapshot>& before) {
        EXPECT_EQ(page.editor->Snapshot(), before);
        EXPECT_FALSE(windowClient->Disposed());
        ASSERT_NE(newClient, nullptr);
        EXPECT_TRUE(newClient->Disposed());
        EXPECT_NE(windowClient, newClient);
        EXPECT_FALSE(busy);
        EXPECT_EQ(page.Find<QLineEdit>("PickerConfigPath")->text(), "/home/user/.config/wexen/picker.wexen.toml");
    }

    PageHost page;
    std::shared_ptr<BackendClient> windowClient;
    std::shared_ptr<BackendClient> newClient;
    std::shared_ptr<SettingsSnapshot> nextSnapshot =
        PickerSnapshot({Favorite(1, {"Other", ""})}, 256, "/srv/other/picker.wexen.toml");
    std::exception_ptr startFailure;
    bool busy = false, dialogOpen = false, closed = false, confirm = true;
    bool sawBusyFlag = false, sawDialogFlag = false;
    int refreshes = 0, noticeCloses = 0, renders = 0;
    std::vector<std::string> questions, startedOn, shownErrors;
};

TEST_F(FileSwitch, ACleanPageSwitchesWithoutAQuestionAndTakesTheNewFile) {
    const auto old = windowClient;
    Switch("other/picker.wexen.toml");
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(startedOn.size(), 1u);
    EXPECT_EQ(startedOn[0], (std::filesystem::current_path() / "other/picker.wexen.toml").string());
    EXPECT_EQ(windowClient, newClient);
    EXPECT_TRUE(old->Disposed());
    EXPECT_FALSE(newClient->Disposed());
    EXPECT_EQ(page.editor->Snapshot(), nextSnapshot);
    EXPECT_EQ(page.heading->text(), "Other");
    EXPECT_EQ(page.Find<QLabel>("PickerFilePath")->text(), "/srv/other/picker.wexen.toml");
    EXPECT_FALSE(page.editor->Dirty());
    EXPECT_EQ(noticeCloses, 1);
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(sawBusyFlag);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(shownErrors.empty());
}

// A relative path is made absolute against the working folder; its ".." is
// left to the system, which resolves it beyond a symbolic link's target.
TEST_F(FileSwitch, DotDotThroughASymbolicLinkNamesTheFileTheSystemOpens) {
    test_files::TemporaryFolder folder;
    const std::filesystem::path root = folder.Path();
    const std::filesystem::path work = test_files::MakeLinkedFolder(root);
    test_files::WriteText(root / "real" / "picker.wexen.toml", "version = 1\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(work);
    Switch("link/../picker.wexen.toml");
    std::filesystem::current_path(before);

    ASSERT_EQ(startedOn.size(), 1u);
    EXPECT_EQ(startedOn[0], (work / "link" / ".." / "picker.wexen.toml").string());
    EXPECT_TRUE(std::filesystem::equivalent(startedOn[0], root / "real" / "picker.wexen.toml"));
    EXPECT_TRUE(shownErrors.empty());
}

TEST_F(FileSwitch, UnsavedChangesAskFirstAndDecliningRestoresThePathBox) {
    page.editor->Add();
    page.Find<QLineEdit>("PickerConfigPath")->setText("typed.toml");
    confirm = false;
    const auto before = page.editor->Snapshot();
    Switch("typed.toml");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Change favorites file?|Unsaved favorite changes will be discarded after the new "
                            "file loads successfully.|Open config");
    EXPECT_TRUE(sawDialogFlag);
    EXPECT_FALSE(dialogOpen);
    EXPECT_TRUE(startedOn.empty());
    EXPECT_EQ(newClient, nullptr);
    EXPECT_EQ(page.editor->Snapshot(), before);
    EXPECT_TRUE(page.editor->Dirty());
    EXPECT_EQ(page.Find<QLineEdit>("PickerConfigPath")->text(), "/home/user/.config/wexen/picker.wexen.toml");

    confirm = true;
    Switch("typed.toml");
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(page.editor->Snapshot(), nextSnapshot);
    EXPECT_FALSE(page.editor->Dirty());
}

TEST_F(FileSwitch, FailuresKeepTheOldFileItsClientAndTheDraft) {
    struct Case {
        const char* path;
        std::shared_ptr<SettingsSnapshot> snapshot;
        std::exception_ptr failure;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {"", nextSnapshot, nullptr, "Enter a picker configuration file path."},
             {" \t ", nextSnapshot, nullptr, "Enter a picker configuration file path."},
             {"wexen.toml", PickerSnapshot({}, 256, "/x/wexen.toml", "terminal"), nullptr,
              "The settings backend omitted its picker configuration metadata."},
             {"broken.toml", PickerSnapshot({std::make_shared<SettingsFavorite>(1, SettingsFieldList{})}), nullptr,
              "The settings backend sent favorite 1 without its name field."},
             {"missing.toml", nullptr, std::make_exception_ptr(BackendException("The file cannot be read.")),
              "The file cannot be read."},
             {"slow.toml", nullptr,
              std::make_exception_ptr(TimeoutError("The settings backend did not finish startup in time.")),
              "The settings backend did not finish startup in time."}}) {
        SCOPED_TRACE(c.path);
        page.Box("name")->setText("Draft");
        const auto before = page.editor->Snapshot();
        nextSnapshot = c.snapshot;
        startFailure = c.failure;
        shownErrors.clear();
        Switch(c.path);
        ASSERT_EQ(shownErrors.size(), 1u);
        EXPECT_EQ(shownErrors[0], c.message);
        ExpectUnchanged(before);
        EXPECT_TRUE(page.editor->Dirty());
        EXPECT_EQ(page.heading->text(), "Draft");
        EXPECT_EQ(renders, 0);
    }
}

TEST_F(FileSwitch, AnErrorOutsideTheOperationalFamilyTravelsOnAfterTheFlagsAreCleared) {
    const auto before = page.editor->Snapshot();
    startFailure = std::make_exception_ptr(std::logic_error("a fault"));
    EXPECT_THROW(Switch("other.toml"), std::logic_error);
    EXPECT_TRUE(shownErrors.empty());
    ExpectUnchanged(before);
}

TEST_F(FileSwitch, NothingStartsWhileBusyOrAskingAndNothingIsAdoptedAfterTheWindowClosed) {
    busy = true;
    Switch("other.toml");
    busy = false;
    dialogOpen = true;
    Switch("other.toml");
    dialogOpen = false;
    EXPECT_TRUE(startedOn.empty());
    EXPECT_EQ(newClient, nullptr);
    EXPECT_EQ(refreshes, 0);

    const auto before = page.editor->Snapshot();
    closed = true;
    Switch("other.toml");
    ExpectUnchanged(before);
}

} // namespace
} // namespace wexen::settings::testing
