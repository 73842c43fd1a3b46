// The appearance card on the real development backend (build/out/wexen
// started with --settings-host through the BackendClient): the catalog of
// installed monospace fonts, a rendered and decoded preview of the draft, and
// the family thumbnails.
#include "settings/backend/backend_client.h"
#include "settings/ui/appearance/appearance_test_support.h"
#include "settings/ui/appearance/font_selection_control.h"
#include "settings/ui/editors/flyout.h"
#include "tests/support/temporary_folder.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>

namespace wexen::settings::testing {
namespace {

namespace fs = std::filesystem;

class AppearanceOnTheBackend : public ::testing::Test {
protected:
    void SetUp() override {
        Application();
    }
    void TearDown() override {
        whilePreviewAsked = nullptr; // it may refer to what the test body held
        window.Drain();
        window.card.reset();
        client.Dispose();
    }

    QApplication& application = Application(); // before any widget
    test_files::TemporaryFolder temporary{"wexen-appearance"};
    fs::path folder = temporary.Path();
    BackendClient client{std::string(WEXEN_OUT_DIR) + "/wexen", std::chrono::seconds(60)};
    // The real backend is slow under the sanitizers on a busy machine.
    static constexpr std::chrono::seconds kPatience{90};
    // Starts the backend on a document with `toml` and shows the card on it.
    FontSelectionControl& ShowCard(const std::string& toml) {
        const fs::path config = folder / "terminal.wexen.toml";
        std::ofstream(config) << toml;
        window.snapshot = RunTask(client.StartAsync(config.string(), false), kPatience);
        window.customize = [this](AppearanceHost& host) {
            host.FontCatalogAsync = [this] { return client.FontCatalogAsync(); };
            host.FontPreviewAsync = [this](FontPreviewInput input) {
                ++previewsAsked;
                auto exchange = client.FontPreviewAsync(std::move(input)); // asked of the client at once
                if (whilePreviewAsked)
                    std::exchange(whilePreviewAsked, nullptr)();
                return exchange;
            };
        };
        window.MakeCard();
        FontSelectionControl& fonts = window.card->Fonts();
        (new QVBoxLayout(&card))->addWidget(fonts.View());
        card.resize(800, 900);
        card.show();
        return fonts;
    }

    FakeWindow window;
    QWidget card;
    int previewsAsked = 0;
    std::function<void()> whilePreviewAsked; // runs once, while the next preview exchange is outstanding
};

TEST_F(AppearanceOnTheBackend, ShowsTheCatalogAndADecodedPreview) {
    FontSelectionControl& fonts = ShowCard("[terminal]\nfont_family = \"DejaVu Sans Mono\"\nfont_size = 15\n");
    QWidget previewRow;
    auto* layout = new QVBoxLayout(&previewRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fonts.PreviewGrid());
    previewRow.resize(642, 260);
    previewRow.show();
    fonts.Activate();

    auto* summary = fonts.PreviewGrid()->findChild<QLabel*>("FontPreviewSummary");
    ASSERT_TRUE(WaitUntil([&] { return fonts.ShownKey() && !fonts.Running(); }, kPatience))
        << summary->text().toStdString() << (window.errors.empty() ? "" : " " + window.errors.back());
    EXPECT_TRUE(window.errors.empty()) << window.errors.front();

    ASSERT_TRUE(fonts.Catalog());
    ASSERT_FALSE(fonts.Catalog()->empty());
    EXPECT_EQ(fonts.Catalog()->front().Label, "Bundled (JetBrains Mono)");
    const auto* image = fonts.PreviewGrid()->findChild<QLabel*>("FontPreviewImage");
    ASSERT_FALSE(image->pixmap().isNull());
    const qreal scale = image->pixmap().devicePixelRatio();
    EXPECT_EQ(image->pixmap().width(), static_cast<int>(640 * scale));
    EXPECT_GT(image->pixmap().height(), 0);
    EXPECT_TRUE(summary->text().contains(" - 15 px, ")) << summary->text().toStdString();
    EXPECT_TRUE(summary->text().contains("DejaVu Sans Mono")) << summary->text().toStdString();

    // The family list holds the catalog, each row with its thumbnail.
    fonts.OpenFamilyFlyout();
    auto* list = fonts.View()->findChild<QListWidget*>("FontFamilies");
    ASSERT_EQ(static_cast<std::size_t>(list->count()), fonts.Catalog()->size());
    EXPECT_EQ(list->item(0)->data(Qt::UserRole + 1).toString(), "Font-JetBrains Mono");
    auto* thumbnail = list->itemWidget(list->item(0))->findChild<QLabel*>("FontThumbnail");
    ASSERT_TRUE(WaitUntil([&] { return !thumbnail->pixmap().isNull(); }, kPatience));
    EXPECT_TRUE(window.errors.empty()) << window.errors.front();
    EXPECT_FALSE(client.Faulted());
    fonts.FamilyFlyout()->hide();
    window.Drain();
    window.card.reset(); // before the widgets that hold its elements
}

TEST_F(AppearanceOnTheBackend, ASaveWhileThumbnailsLoadSucceedsAndTheClientStaysWell) {
    FontSelectionControl& fonts = ShowCard("[terminal]\nfont_size = 15\n");
    // A save while the thumbnails are fetched goes through the same client:
    // it is asked for the moment the first thumbnail is.
    std::optional<QCoro::Task<std::shared_ptr<SettingsSnapshot>>> save;
    whilePreviewAsked = [&] {
        FieldOf(*window.snapshot, "terminal.font_size")->Input = "16";
        save.emplace(client.SaveAsync(*window.snapshot));
    };
    fonts.OpenFamilyFlyout();
    ASSERT_TRUE(WaitUntil([&] { return fonts.Catalog().has_value(); }, kPatience));
    ASSERT_TRUE(WaitUntil([&] { return save.has_value(); }, kPatience));
    const auto saved = RunTask(std::move(*save), kPatience);
    EXPECT_EQ(FieldOf(*saved, "terminal.font_size")->Input, "16");

    auto* list = fonts.View()->findChild<QListWidget*>("FontFamilies");
    ASSERT_TRUE(WaitUntil([&] { return !fonts.ThumbnailsPending(); }, kPatience));
    for (int i = 0; i < list->count(); ++i) {
        if (list->visualItemRect(list->item(i)).intersects(list->viewport()->rect())) {
            EXPECT_FALSE(list->itemWidget(list->item(i))->findChild<QLabel*>("FontThumbnail")->pixmap().isNull())
                << i;
        }
    }
    EXPECT_LE(previewsAsked, list->count());
    EXPECT_TRUE(window.errors.empty()) << window.errors.front();
    EXPECT_TRUE(window.logged.empty()) << window.logged.front();
    EXPECT_FALSE(client.Faulted());
    fonts.FamilyFlyout()->hide();
    window.Drain();
    window.card.reset();
}

} // namespace
} // namespace wexen::settings::testing
