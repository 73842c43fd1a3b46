// The family list's thumbnails against request functions that queue on a
// one-exchange gate as the backend client does: only the rows a person can
// see ask, one at a time, rows scrolled away or closed meanwhile are dropped,
// a save waits behind at most one thumbnail, and a failed thumbnail stays a
// quiet failure of its row.
#include "settings/backend/async_gate.h"
#include "settings/ui/appearance/appearance_test_support.h"
#include "settings/ui/appearance/font_selection_control.h"
#include "settings/ui/editors/flyout.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace wexen::settings::testing {
namespace {

// The client's exchanges as the gate admits them, in order.
struct GatedBackend {
    AsyncGate gate;
    std::vector<std::string> served; // "thumbnail <family>" or "save"
    std::set<std::string> failing;   // families whose thumbnail fails
    int thumbnailsAsked = 0;         // calls not yet answered
    int mostThumbnailsAsked = 0;
    bool hold = false; // the exchange holding the gate waits while set

    // An exchange: its turn at the gate, then its answer on a later pass of
    // the event loop once the test has cleared `hold`.
    static QCoro::Task<> Hold(std::shared_ptr<GatedBackend> backend, std::string name) {
        auto turn = backend->gate.WaitAsync({});
        co_await turn;
        while (backend->hold)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        backend->served.push_back(std::move(name));
        backend->gate.Release();
    }
    static QCoro::Task<FontPreviewImage> Thumbnail(std::shared_ptr<GatedBackend> backend, FontPreviewInput input) {
        const std::string family = input.Family.value_or("");
        backend->mostThumbnailsAsked = std::max(backend->mostThumbnailsAsked, ++backend->thumbnailsAsked);
        co_await Hold(backend, "thumbnail " + family);
        --backend->thumbnailsAsked;
        if (backend->failing.contains(family))
            throw BackendException("The renderer cannot draw " + family + ".");
        const int width = static_cast<int>(input.Width * input.Scale);
        const int height = static_cast<int>(24 * input.Scale);
        co_return FontPreviewImage(input.Family, true, 400, width, height, false, PngBase64(width, height));
    }
};

std::vector<FontFamilyInfo> LongCatalog() {
    std::vector<FontFamilyInfo> catalog{
        FontFamilyInfo("JetBrains Mono", "Bundled (JetBrains Mono)", Int32Array{400, 700}, true)};
    for (int i = 1; i < 60; ++i) {
        const std::string family = "Family " + std::to_string(100 + i);
        catalog.emplace_back(family, family, Int32Array{400}, false);
    }
    return catalog;
}

class FamilyThumbnails : public ::testing::Test {
protected:
    void SetUp() override {
        Application();
        window.fonts->catalog = LongCatalog;
        window.customize = [backend = backend](AppearanceHost& host) {
            host.FontPreviewAsync = [backend](FontPreviewInput input) {
                return GatedBackend::Thumbnail(backend, std::move(input));
            };
        };
        window.MakeCard();
        fonts = &window.card->Fonts();
        host.resize(900, 700);
        (new QVBoxLayout(&host))->addWidget(fonts->View());
        host.show();
    }
    void TearDown() override {
        backend->hold = false;
        if (fonts)
            fonts->FamilyFlyout()->hide();
        WaitUntil([&] { return backend->thumbnailsAsked == 0; });
        window.card.reset();
        EXPECT_TRUE(window.unhandled.empty()) << window.unhandled.front();
    }

    QListWidget* List() { return fonts->View()->findChild<QListWidget*>("FontFamilies"); }
    void Open() {
        fonts->OpenFamilyFlyout();
        ASSERT_TRUE(WaitUntil([&] { return List()->count() == 60; }));
    }
    // The rows that meet the list's viewport now, and their families.
    std::vector<int> ShownRows() {
        std::vector<int> rows;
        for (int i = 0; i < List()->count(); ++i)
            if (List()->visualItemRect(List()->item(i)).intersects(List()->viewport()->rect()))
                rows.push_back(i);
        return rows;
    }
    std::vector<std::string> ShownFamilies() {
        std::vector<std::string> families;
        for (int row : ShownRows())
            families.push_back(List()->item(row)->toolTip().toStdString());
        return families;
    }
    // Every row shown now has been queued for its thumbnail (the control
    // marks a row's image when it queues the row, until it drops it unseen).
    bool ShownRowsQueued() {
        return WaitUntil([&] {
            for (int row : ShownRows())
                if (!List()->itemWidget(List()->item(row))->findChild<QLabel*>("FontThumbnail")->property(
                        "thumbnailAsked").toBool())
                    return false;
            return true;
        });
    }
    std::vector<std::string> Thumbnails(const std::vector<std::string>& families) {
        std::vector<std::string> names;
        for (const std::string& family : families)
            names.push_back("thumbnail " + family);
        return names;
    }
    bool Pictured(int row) {
        return !List()->itemWidget(List()->item(row))->findChild<QLabel*>("FontThumbnail")->pixmap().isNull();
    }
    // No row waits for or fetches its thumbnail.
    bool Settled() {
        return WaitUntil([&] { return !fonts->ThumbnailsPending() && backend->thumbnailsAsked == 0; });
    }

    QApplication& application = Application(); // before any widget
    std::shared_ptr<GatedBackend> backend = std::make_shared<GatedBackend>();
    FakeWindow window;
    FontSelectionControl* fonts = nullptr;
    QWidget host;
};

TEST_F(FamilyThumbnails, OnlyTheShownRowsAskAndOneAtATime) {
    Open();
    const std::vector<std::string> shown = ShownFamilies();
    ASSERT_GE(shown.size(), 8u);
    ASSERT_LE(shown.size(), 10u);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(backend->served, Thumbnails(shown));
    EXPECT_EQ(backend->mostThumbnailsAsked, 1);
    for (std::size_t row = 0; row < shown.size(); ++row)
        EXPECT_TRUE(Pictured(static_cast<int>(row))) << row;
    EXPECT_FALSE(Pictured(static_cast<int>(shown.size()) + 1));

    // Scrolled to the end: the last rows ask, the ones passed over do not.
    backend->served.clear();
    List()->scrollToBottom();
    ASSERT_TRUE(Settled());
    const std::vector<std::string> bottom = ShownFamilies();
    EXPECT_EQ(bottom.back(), "Family 159");
    EXPECT_EQ(backend->served, Thumbnails(bottom));
    EXPECT_EQ(backend->mostThumbnailsAsked, 1);

    // Back at the top, and the flyout opened again: the rows have theirs.
    backend->served.clear();
    List()->scrollToTop();
    fonts->FamilyFlyout()->hide();
    fonts->OpenFamilyFlyout();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(backend->served.empty());
    EXPECT_TRUE(window.errors.empty());
}

TEST_F(FamilyThumbnails, RowsNoLongerShownAreDroppedFromTheQueue) {
    backend->hold = true;
    Open();
    ASSERT_TRUE(WaitUntil([&] { return backend->thumbnailsAsked == 1; }));
    const std::vector<std::string> top = ShownFamilies();
    // Scrolled away while the first thumbnail is outstanding: the rows shown
    // now are queued, the others dropped.
    List()->scrollToBottom();
    ASSERT_TRUE(ShownRowsQueued());
    const std::vector<std::string> bottom = ShownFamilies();
    backend->hold = false;
    ASSERT_TRUE(Settled());
    std::vector<std::string> expected = Thumbnails({top.front()});
    for (const std::string& name : Thumbnails(bottom))
        expected.push_back(name);
    EXPECT_EQ(backend->served, expected);

    // The flyout closed while thumbnails wait: they are dropped too.
    List()->scrollToTop();
    backend->served.clear();
    backend->hold = true;
    fonts->View()->findChild<QLineEdit*>("FontSearch")->setText("Family 12"); // new rows, none pictured yet
    ASSERT_TRUE(WaitUntil([&] { return backend->thumbnailsAsked == 1; }));
    fonts->FamilyFlyout()->hide();
    backend->hold = false;
    ASSERT_TRUE(Settled());
    EXPECT_EQ(backend->served.size(), 1u);
}

TEST_F(FamilyThumbnails, ASaveWaitsBehindAtMostOneThumbnail) {
    backend->hold = true;
    Open();
    ASSERT_TRUE(WaitUntil([&] { return backend->thumbnailsAsked == 1; }));
    ASSERT_TRUE(ShownRowsQueued()); // the other shown rows wait in the control's queue
    bool saved = false;
    auto save = [](std::shared_ptr<GatedBackend> backend, bool& saved) -> QCoro::Task<> {
        co_await GatedBackend::Hold(backend, "save");
        saved = true;
    }(backend, saved);
    backend->hold = false;
    ASSERT_TRUE(WaitUntil([&] { return saved; }));
    const auto at = std::find(backend->served.begin(), backend->served.end(), "save");
    ASSERT_NE(at, backend->served.end());
    EXPECT_LE(at - backend->served.begin(), 1);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(backend->served.size(), ShownFamilies().size() + 1);
}

TEST_F(FamilyThumbnails, AFailedThumbnailIsAQuietFailureOfItsRow) {
    backend->failing = {"Family 102"};
    Open();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(window.errors.empty());
    EXPECT_EQ(window.logged, std::vector<std::string>{"The renderer cannot draw Family 102."});
    EXPECT_FALSE(Pictured(2));
    EXPECT_TRUE(Pictured(1));
    EXPECT_TRUE(Pictured(3));
    // Not asked again while the row stands, also after a scroll.
    const std::size_t served = backend->served.size();
    List()->verticalScrollBar()->setValue(1);
    List()->verticalScrollBar()->setValue(0);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(backend->served.size(), served);
}

} // namespace
} // namespace wexen::settings::testing
