// The favorites page against the development backend (build/out/wexen
// --settings-host PATH --picker) through a real BackendClient: load, add a
// favorite, save, and the file on disk; then the switch to another file.
#include "settings/backend/backend_client.h"
#include "settings/backend/errors.h"
#include "settings/backend/task_test_support.h"
#include "settings/ui/favorites/favorites_model.h"
#include "settings/ui/favorites/favorites_test_support.h"
#include "settings/ui/favorites/picker_file_switch.h"
#include "tests/support/temporary_folder.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wexen::settings::testing {
namespace {

namespace fs = std::filesystem;
using test_support::RunTask;

std::shared_ptr<BackendClient> StandInClient() {
    return std::make_shared<BackendClient>(std::string(WEXEN_OUT_DIR) + "/wexen", std::chrono::seconds(30));
}

using test_files::ReadText;
using test_files::WriteText;

class FavoritesWithStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        FavoritesApp();
        file = folder / "picker.wexen.toml";
        WriteText(file, "version = 1\n\n[[favorites]]\nname = \"Build\"\nprogram = \"make\"\nargs = [\"-j\", \"8\"]\n"
                        "\n[[favorites]]\nname = \"Monitor\"\ndescription = \"Processes\"\nprogram = \"top\"\n");
    }
    void TearDown() override {
        client->Dispose();
    }

    PageHost page;
    std::shared_ptr<BackendClient> client = StandInClient();
    test_files::TemporaryFolder temporary{"wexen-favorites"};
    fs::path folder = temporary.Path();
    fs::path file;
};

TEST_F(FavoritesWithStandIn, AFavoriteAddedOnThePageIsSavedToTheFile) {
    page.editor->Load(RunTask(client->StartAsync(file.string(), true)));
    ASSERT_EQ(page.items->count(), 2);
    EXPECT_EQ(page.heading->text(), "Build");
    EXPECT_EQ(page.CountText(), "2 favorites");
    EXPECT_EQ(page.Find<QLabel>("PickerFileName")->text(), "picker.wexen.toml");
    EXPECT_FALSE(page.editor->Dirty());

    page.Find<QPushButton>("AddFavorite")->click();
    EXPECT_EQ(page.SelectedId(), "Favorite--1");
    page.Box("program")->setText("htop");
    page.Box("description")->setText("Interactive processes");
    ASSERT_TRUE(page.editor->Dirty());

    page.editor->Load(RunTask(client->SaveAsync(*page.editor->Snapshot())));
    EXPECT_FALSE(page.editor->Dirty());
    EXPECT_EQ(page.items->count(), 3);
    EXPECT_EQ(page.heading->text(), "New favorite"); // selected again by name, with the backend's id
    EXPECT_EQ(page.SelectedId(), "Favorite-3");

    const std::string text = ReadText(file);
    EXPECT_NE(text.find("name = 'New favorite'"), std::string::npos) << text;
    EXPECT_NE(text.find("program = 'htop'"), std::string::npos) << text;
    EXPECT_NE(text.find("description = 'Interactive processes'"), std::string::npos) << text;
    EXPECT_LT(text.find("Monitor"), text.find("New favorite")) << text;

    // A removal reaches the file too.
    page.items->setCurrentItem(page.Item("Favorite-1"));
    page.editor->Remove();
    page.editor->Load(RunTask(client->SaveAsync(*page.editor->Snapshot())));
    const std::string after = ReadText(file);
    EXPECT_EQ(after.find("Build"), std::string::npos) << after;
    EXPECT_NE(after.find("Monitor"), std::string::npos) << after;
}

TEST_F(FavoritesWithStandIn, SwitchingFilesStartsANewBackendAndDisposesTheOldOneAfterItsSnapshot) {
    page.editor->Load(RunTask(client->StartAsync(file.string(), true)));
    const fs::path other = folder / "other.wexen.toml";
    WriteText(other, "version = 1\n\n[[favorites]]\nname = \"Python\"\nprogram = \"python3\"\n");

    bool busy = false, dialogOpen = false;
    std::vector<std::string> errors;
    PickerFileSwitchHost host;
    host.busy = &busy;
    host.dialogOpen = &dialogOpen;
    host.RefreshStatus = [] {};
    host.NewClient = StandInClient;
    host.AdoptClient = [this](std::shared_ptr<BackendClient> fresh) {
        client->Dispose();
        client = std::move(fresh);
    };
    host.CloseNotice = [] {};
    host.RenderFields = [] {};
    host.ShowError = [&errors](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    };
    host.IsOperationalError = [](std::exception_ptr) { return true; };

    const auto first = client;
    RunTask(SwitchPickerFileAsync(host, *page.editor, other.string()));
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(first->Disposed());
    EXPECT_NE(client, first);
    EXPECT_EQ(page.heading->text(), "Python");
    EXPECT_EQ(page.Find<QLabel>("PickerFileName")->text(), "other.wexen.toml");

    // The new client is the one that saves, into the new file.
    page.Box("program")->setText("python3.11");
    page.editor->Load(RunTask(client->SaveAsync(*page.editor->Snapshot())));
    EXPECT_NE(ReadText(other).find("python3.11"), std::string::npos);
    EXPECT_EQ(ReadText(file).find("python3.11"), std::string::npos);

    // A file the backend refuses keeps the current one and its backend.
    const fs::path invalid = folder / "invalid.wexen.toml";
    WriteText(invalid, "version = 1\nunknown = 2\n");
    const auto current = client;
    RunTask(SwitchPickerFileAsync(host, *page.editor, invalid.string()));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(client, current);
    EXPECT_FALSE(current->Disposed());
    EXPECT_EQ(page.heading->text(), "Python");
}

} // namespace
} // namespace wexen::settings::testing
