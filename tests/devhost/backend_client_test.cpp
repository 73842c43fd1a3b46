// The editor's BackendClient against the real stand-in backend: the road of
// start-up, save, reload, font catalog and preview as the window takes it.
#include "settings/backend/backend_client.h"
#include "settings/backend/errors.h"
#include "tests/devhost/host_process.h"
#include "tests/support/temporary_folder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace wexen::devhost::testing {
namespace {

namespace fs = std::filesystem;
using namespace wexen::settings;

// Runs a task on a nested event loop; its exception, if any, is rethrown here
// rather than escaping into the loop.
template <typename T>
T Await(QCoro::Task<T> task) {
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto wrapper = [&]() -> QCoro::Task<void> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = wrapper();
    QTimer::singleShot(std::chrono::seconds(120), &loop, [&] { loop.quit(); });
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
    if (!result) throw std::runtime_error("the task did not finish within 120 s");
    return std::move(*result);
}

std::shared_ptr<SettingsField> FindField(const SettingsFieldList& fields, const std::string& id) {
    for (const auto& field : fields)
        if (field->Id() == id) return field;
    throw std::runtime_error("no field " + id);
}

class BackendClientWithStandIn : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "backend_client_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    void TearDown() override {
        client_.Dispose();
    }

    test_files::TemporaryFolder temporary_{"wexen-client"};
    fs::path folder_ = temporary_.Path();
    BackendClient client_{HostPath(), std::chrono::seconds(60)};
};

TEST_F(BackendClientWithStandIn, TerminalDocumentStartSaveReloadAndFonts) {
    const fs::path config = folder_ / "terminal.wexen.toml";
    auto snapshot = Await(client_.StartAsync(config.string(), false));
    ASSERT_TRUE(snapshot && snapshot->Fields);
    EXPECT_EQ(snapshot->Version, 6);
    EXPECT_EQ(snapshot->Document, "terminal");
    ASSERT_TRUE(snapshot->ThemePreviews);

    // The draft, edited in place as the field editors do.
    FindField(*snapshot->Fields, "terminal.font_size")->Input = "16";
    FindField(*snapshot->Fields, "terminal.background")->Input = "#102030";
    FindField(*snapshot->Fields, "terminal.shell_args")->Items = TextArray{"-l"};
    FindField(*snapshot->Fields, "picker.wait_for_key_on")->Input = "[";
    FindField(*snapshot->Fields, "picker.wait_for_key_on")->Items = TextArray{"0", "130"};
    auto saved = Await(client_.SaveAsync(*snapshot));
    ASSERT_TRUE(saved && saved->Fields);
    // The saved states become the baseline: a plain edit leaves nothing unsaved.
    for (const auto& field : *snapshot->Fields)
        EXPECT_EQ(FindField(*saved->Fields, field->Id())->State(), field->State()) << field->Id();
    auto file = toml::parse_file(config.string());
    EXPECT_EQ(file["terminal"]["font_size"].value<double>(), 16);
    EXPECT_EQ(file["terminal"]["background"].value<std::string>(), "#102030");
    EXPECT_EQ(file["picker"]["wait_for_key_on"][1].value<std::int64_t>(), 130);

    std::ofstream(config) << "[window]\ncolumns = 101\n";
    auto reloaded = Await(client_.ReloadAsync());
    EXPECT_EQ(FindField(*reloaded->Fields, "window.columns")->Input, "101");
    EXPECT_EQ(FindField(*reloaded->Fields, "terminal.font_size")->Input, "14");

    auto catalog = Await(client_.FontCatalogAsync());
    ASSERT_FALSE(catalog.empty());
    EXPECT_TRUE(catalog.front().Bundled);
    EXPECT_EQ(catalog.front().Label, "Bundled (JetBrains Mono)");

    auto preview = Await(client_.FontPreviewAsync(
        FontPreviewInput("DejaVu Sans Mono", 700, 13.5f, 21, 320, 1.5f, Int32Array{205, 214, 244},
                         Int32Array{30, 30, 46}, false, std::nullopt, Int32Array{245, 224, 220})));
    EXPECT_TRUE(preview.Available);
    EXPECT_EQ(preview.EffectiveWeight, 700);
    EXPECT_EQ(preview.Width, 480);
    QImage image = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(preview.Png.value_or(""))), "PNG");
    EXPECT_EQ(image.width(), 480);
    EXPECT_EQ(image.height(), preview.Height);
    EXPECT_FALSE(client_.Faulted());
}

TEST_F(BackendClientWithStandIn, PickerFavoritesAddedFromTheTemplateAreSaved) {
    const fs::path favorites = folder_ / "picker.wexen.toml";
    std::ofstream(favorites) << "[[favorites]]\nname = \"Build\"\nprogram = \"make\"\n";
    auto snapshot = Await(client_.StartAsync(favorites.string(), true));
    ASSERT_TRUE(snapshot && snapshot->Favorites && snapshot->FavoriteTemplate);
    EXPECT_EQ(snapshot->Document, "picker");
    EXPECT_EQ(snapshot->MaximumFavorites, 256);
    ASSERT_EQ(snapshot->Favorites->size(), 1u);

    // A new favorite is a copy of the template with a negative id.
    SettingsFieldList copy;
    for (const auto& field : *snapshot->FavoriteTemplate) {
        auto kind = std::make_shared<SettingsKind>(field->Kind->Type, field->Kind->Choices);
        copy.push_back(std::make_shared<SettingsField>(field->Section, field->Key, kind, field->Help, field->Input,
                                                       field->Items, field->MaximumItems, field->Range));
    }
    FindField(copy, "favorite.name")->Input = "Monitor";
    FindField(copy, "favorite.program")->Input = "htop";
    FindField(copy, "favorite.tags")->Items = TextArray{"system"};
    snapshot->Favorites->push_back(std::make_shared<SettingsFavorite>(-1, copy));
    auto saved = Await(client_.SaveAsync(*snapshot));
    ASSERT_TRUE(saved->Favorites);
    ASSERT_EQ(saved->Favorites->size(), 2u);
    EXPECT_EQ(FindField(*saved->Favorites->back()->Fields, "favorite.name")->Input, "Monitor");

    auto file = toml::parse_file(favorites.string());
    EXPECT_EQ(file["version"].value<std::int64_t>(), 1);
    EXPECT_EQ(file["favorites"][1]["program"].value<std::string>(), "htop");
    EXPECT_EQ(file["favorites"][1]["tags"][0].value<std::string>(), "system");
    EXPECT_FALSE(client_.Faulted());

}

} // namespace
} // namespace wexen::devhost::testing
