// The live font preview against a stand-in for the backend's font requests:
// the parameters from the draft, the debounce, the one running pass, the
// cache, the texts and notices, failures, thumbnails and late answers.
#include "settings/ui/appearance/font_selection_control.h"

#include "settings/ui/appearance/appearance_test_support.h"
#include "settings/ui/appearance/preview_parameters.h"
#include "settings/ui/appearance/theme_preview_control.h"
#include "settings/ui/editors/flyout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <map>

namespace wexen::settings::testing {
namespace {

class FontPreview : public ::testing::Test {
protected:
    void SetUp() override { Application(); }
    void TearDown() override {
        window.Drain();
        window.card.reset();
        EXPECT_TRUE(window.unhandled.empty()) << window.unhandled.front();
    }

    // The card in one window and the preview in another, as the form places
    // them, then the preview row is shown.
    void Start(int previewWidth = 802, int previewHeight = 260) {
        window.MakeCard();
        fonts = &window.card->Fonts();
        cardHost = std::make_unique<QWidget>();
        (new QVBoxLayout(cardHost.get()))->addWidget(fonts->View());
        cardHost->resize(900, 900);
        cardHost->show();
        previewHost = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(previewHost.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(fonts->PreviewGrid());
        previewHost->resize(previewWidth, previewHeight);
        previewHost->show();
        // Connected after the control's own handler: counted once the control
        // has started its pass or found one running.
        QObject::connect(&fonts->DebounceTimer(), &QTimer::timeout, fonts, [this] { ++ticks; });
        fonts->Activate();
    }
    // Makes the change and waits for the next tick of the preview's debounce.
    bool TickAfter(const std::function<void()>& change) {
        const int seen = ticks;
        change();
        return WaitUntil([&] { return ticks > seen; });
    }
    QLabel* Summary() { return fonts->PreviewGrid()->findChild<QLabel*>("FontPreviewSummary"); }
    QLabel* Image() { return fonts->PreviewGrid()->findChild<QLabel*>("FontPreviewImage"); }
    QLabel* Notice() { return fonts->View()->findChild<QLabel*>("FontPreviewNotice"); }
    std::size_t Requests() const { return window.fonts->previewRequests.size(); }
    bool WaitForSummary(const QString& text) {
        return WaitUntil([&] { return Summary()->text() == text && !fonts->Running(); });
    }
    bool WaitForShown() {
        return WaitUntil([&] { return fonts->ShownKey() && !fonts->Running() && !fonts->DebounceTimer().isActive(); });
    }
    void Set(const char* id, NullableText value) {
        FieldOf(*window.snapshot, id)->Input = std::move(value);
        fonts->Refresh();
    }

    FakeWindow window;
    FontSelectionControl* fonts = nullptr;
    std::unique_ptr<QWidget> cardHost;
    std::unique_ptr<QWidget> previewHost;
    int ticks = 0; // of the debounce timer
};

TEST_F(FontPreview, ShowsTheDraftRenderedWithItsSummaryAndDescription) {
    Start();
    ASSERT_TRUE(WaitForShown());
    ASSERT_EQ(Requests(), 1u);
    const FontPreviewInput& sent = window.fonts->previewRequests[0];
    EXPECT_EQ(sent.Family, "JetBrains Mono");
    EXPECT_EQ(sent.Weight, 400);
    EXPECT_EQ(sent.FontSize, 14.0f);
    EXPECT_EQ(sent.LineHeight, 20.0f);
    EXPECT_EQ(sent.Width, 800);
    EXPECT_EQ(sent.Scale, 1.0f);
    EXPECT_EQ(sent.Foreground, (Int32Array{0x4C, 0x4F, 0x69})); // the chosen theme's own colours
    EXPECT_EQ(sent.Background, (Int32Array{0xEF, 0xF1, 0xF5}));
    EXPECT_FALSE(sent.Thumbnail);
    ASSERT_TRUE(sent.Ansi);
    EXPECT_EQ(sent.Ansi->size(), 16u);
    EXPECT_EQ(sent.Cursor, (Int32Array{0xF5, 0xE0, 0xDC}));
    EXPECT_EQ(fonts->ShownKey(), PreviewKey(sent));

    EXPECT_EQ(Summary()->text(), "Wexen Light; Bundled (JetBrains Mono) - 14 px, 20 px line height");
    EXPECT_EQ(Summary()->toolTip(), Summary()->text() + ". ");
    const std::string description = "Bundled (JetBrains Mono) - 14 px, 20 px line height; Wexen Light; foreground "
                                    "#4C4F69, background #EFF1F5, cursor #F5E0DC.";
    EXPECT_EQ(fonts->PreviewDescription(), description);
    EXPECT_EQ(Summary()->accessibleName().toStdString(), description + " ");
    EXPECT_EQ(Image()->accessibleName(), Summary()->accessibleName());
    EXPECT_FALSE(Notice()->isVisible());
    EXPECT_FALSE(Image()->pixmap().isNull());
    EXPECT_EQ(Image()->pixmap().width(), 800);
    EXPECT_EQ(fonts->ImageHeight(), 40.0f);

    // A custom foreground wins over the theme's and is described as written.
    window.UpdateField(*FieldOf(*window.snapshot, "terminal.foreground"), "#ff0000");
    ASSERT_TRUE(WaitUntil([&] { return Requests() == 2 && fonts->ShownKey() && !fonts->Running(); }));
    EXPECT_EQ(window.fonts->previewRequests[1].Foreground, (Int32Array{255, 0, 0}));
    EXPECT_NE(fonts->PreviewDescription().find("foreground #FF0000"), std::string::npos);
    EXPECT_TRUE(window.errors.empty());
}

TEST_F(FontPreview, DraftsThatCannotBePreviewedSayWhatToDo) {
    Start();
    ASSERT_TRUE(WaitForShown());
    const QString invalid = QStringLiteral("Enter valid font settings to see a preview.");
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"terminal.font_family", "   ", "JetBrains Mono"},
        {"terminal.font_size", "100", "14"},
        {"terminal.font_size", "1e39", "14"},
        {"terminal.font_size", "fourteen", "14"},
        {"terminal.line_height", "", "20"},
        {"terminal.font_weight", "450.5", "400"},
        {"terminal.font_weight", "950", "400"},
    };
    for (const auto& [id, bad, good] : cases) {
        Set(id, bad);
        ASSERT_TRUE(WaitForSummary(invalid)) << id << " = " << bad;
        EXPECT_FALSE(fonts->ShownKey());
        EXPECT_TRUE(Image()->pixmap().isNull());
        EXPECT_FALSE(Notice()->isVisible());
        EXPECT_EQ(Summary()->toolTip(), invalid);
        EXPECT_EQ(Image()->accessibleName(), invalid);
        EXPECT_TRUE(fonts->PreviewDescription().empty());
        Set(id, good);
        ASSERT_TRUE(WaitForShown()) << id << " = " << good << ": " << Summary()->text().toStdString() << " "
                                    << (window.errors.empty() ? "" : window.errors.back());
    }
    // Every good draft came from the cache: one request in all.
    EXPECT_EQ(Requests(), 1u);
    EXPECT_TRUE(window.errors.empty());
}

TEST_F(FontPreview, AFieldWithoutARangeCannotBePreviewed) {
    window.plainEditors = true;
    SettingsFieldList fields;
    for (const auto& field : *window.snapshot->Fields)
        fields.push_back(field->Id() == "terminal.line_height" ? NumberField("line_height", "float", "20", std::nullopt)
                                                              : field);
    window.snapshot = std::make_shared<SettingsSnapshot>(6, "/tmp/t.toml", TextArray{"terminal"}, fields, "terminal",
                                                         std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                         Themes());
    Start();
    ASSERT_TRUE(WaitForSummary(QStringLiteral("Enter valid font settings to see a preview.")));
    EXPECT_EQ(Requests(), 0u);
}

TEST_F(FontPreview, DebouncesRefreshesAndNeverRendersTheSameDraftTwice) {
    Start();
    ASSERT_TRUE(WaitForShown());
    for (const char* size : {"15", "16", "17"})
        Set("terminal.font_size", size);
    ASSERT_TRUE(WaitUntil([&] { return Requests() == 2 && !fonts->Running(); }));
    ASSERT_TRUE(WaitForShown());
    EXPECT_EQ(window.fonts->previewRequests[1].FontSize, 17.0f);

    // The same draft again, and a hidden and shown preview row, send nothing:
    // the pass the activation starts finds the draft shown.
    ASSERT_TRUE(TickAfter([&] {
        fonts->Refresh();
        fonts->Deactivate();
        fonts->Activate();
    }));
    ASSERT_TRUE(WaitUntil([&] { return !fonts->Running(); }));
    EXPECT_EQ(Requests(), 2u);
    EXPECT_FALSE(Image()->pixmap().isNull());
    // While inactive nothing is rendered: no pass is due, and none comes.
    fonts->Deactivate();
    Set("terminal.font_size", "18");
    EXPECT_FALSE(fonts->DebounceTimer().isActive());
    RunFor(std::chrono::milliseconds(400));
    EXPECT_EQ(Requests(), 2u);
}

TEST_F(FontPreview, AChangeWhileTheBackendRendersShowsOnlyTheNewDraft) {
    Start();
    ASSERT_TRUE(WaitForShown());
    window.fonts->holdPreviews = true;
    Set("terminal.font_size", "15");
    ASSERT_TRUE(WaitUntil([&] { return Requests() == 2; }));
    EXPECT_EQ(Summary()->text(), "Rendering font preview...");
    ASSERT_TRUE(TickAfter([&] { Set("terminal.font_size", "16"); })); // the tick finds the pass running
    EXPECT_TRUE(fonts->Running());
    EXPECT_EQ(Requests(), 2u);
    window.fonts->holdPreviews = false;
    ASSERT_TRUE(WaitUntil([&] { return Requests() == 3 && !fonts->Running(); }));
    EXPECT_EQ(window.fonts->previewRequests[2].FontSize, 16.0f);
    EXPECT_EQ(Summary()->text(), "Wexen Light; Bundled (JetBrains Mono) - 16 px, 20 px line height");
}

TEST_F(FontPreview, AFailureWithANewerDraftWaitingPreviewsTheNewerDraft) {
    Start();
    ASSERT_TRUE(WaitForShown());
    window.fonts->render = [](const FontPreviewInput& input) -> FontPreviewImage {
        if (input.FontSize == 15.0f)
            throw BackendException("The renderer is unavailable.");
        return FontPreviewImage(input.Family, true, input.Weight, input.Width, 40, false,
                                PngBase64(input.Width, 40));
    };
    window.fonts->holdPreviews = true;
    Set("terminal.font_size", "15");
    ASSERT_TRUE(WaitUntil([&] { return Requests() == 2; }));
    ASSERT_TRUE(TickAfter([&] { Set("terminal.font_size", "16"); })); // waits for the failing cycle
    EXPECT_EQ(Requests(), 2u);
    window.fonts->holdPreviews = false;
    ASSERT_TRUE(WaitUntil([&] { return Requests() == 3 && fonts->ShownKey() && !fonts->Running(); }));
    EXPECT_EQ(window.fonts->previewRequests[2].FontSize, 16.0f);
    EXPECT_EQ(Summary()->text(), "Wexen Light; Bundled (JetBrains Mono) - 16 px, 20 px line height");
    EXPECT_EQ(window.errors, std::vector<std::string>{"The renderer is unavailable."});

    // A failure with nothing newer waiting is not asked for again: no pass
    // is due, and none comes.
    Set("terminal.font_size", "15");
    ASSERT_TRUE(WaitForSummary(QStringLiteral("Font preview could not be rendered.")));
    EXPECT_FALSE(fonts->DebounceTimer().isActive());
    RunFor(std::chrono::milliseconds(400));
    EXPECT_EQ(Requests(), 4u);
}

TEST_F(FontPreview, AThemeWithoutAPreviewDrawsNothingAndIsReportedOnce) {
    FieldOf(*window.snapshot, "terminal.theme")->Input = "retired-theme";
    Start();
    ASSERT_TRUE(WaitForSummary(QStringLiteral("Font preview could not be rendered.")));
    // Every pass says so again, without a report.
    ASSERT_TRUE(TickAfter([&] { Set("terminal.font_size", "15"); }));
    ASSERT_TRUE(WaitForSummary(QStringLiteral("Font preview could not be rendered.")));
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(window.errors, std::vector<std::string>{"No preview exists for theme retired-theme."});

    // Choosing a theme writes the draft and previews it.
    window.card->Theme().ThemeBox()->setCurrentIndex(0);
    ASSERT_TRUE(WaitForShown());
    EXPECT_EQ(FieldOf(*window.snapshot, "terminal.theme")->Input, "wexen-dark");
    EXPECT_EQ(Summary()->text(), "Wexen Dark; Bundled (JetBrains Mono) - 15 px, 20 px line height");
    EXPECT_EQ(window.errors.size(), 1u);
}

TEST_F(FontPreview, NoticesForAnotherFaceAnotherWeightAndCropping) {
    window.fonts->render = [](const FontPreviewInput& input) {
        return FontPreviewImage("JetBrains Mono", input.Family == "JetBrains Mono", 700, input.Width, 100, false,
                                PngBase64(input.Width, 100));
    };
    FieldOf(*window.snapshot, "terminal.font_family")->Input = "Missing Mono";
    FieldOf(*window.snapshot, "terminal.font_weight")->Input = "650";
    FieldOf(*window.snapshot, "terminal.font_size")->Input = "13.5";
    Start();
    ASSERT_TRUE(WaitForShown());
    const QString unavailable = "'Missing Mono' is unavailable or not monospaced here. Wexen will use Bundled "
                                "(JetBrains Mono); your configured name is preserved.";
    const QString weight = "Requested weight 650; closest regular face is Bold (700).";
    EXPECT_TRUE(Notice()->isVisible());
    EXPECT_EQ(Notice()->text(), unavailable + " " + weight);
    // The image names the bundled face: its catalog label is shown.
    EXPECT_EQ(Summary()->text(), "Wexen Light; Bundled (JetBrains Mono) - 13.5 px, 20 px line height");
    EXPECT_EQ(Summary()->toolTip(), Summary()->text() + ". " + Notice()->text());

    // A frame lower than the image crops it.
    previewHost->resize(802, 60);
    ASSERT_TRUE(WaitUntil([&] { return Summary()->text().endsWith(" (cropped)"); }));
    EXPECT_TRUE(Notice()->text().endsWith(
        "The sample is cropped to fit; your size and line height are unchanged."));
    previewHost->resize(802, 400);
    ASSERT_TRUE(WaitUntil([&] { return !Summary()->text().endsWith(" (cropped)"); }));
    EXPECT_EQ(Notice()->text(), unavailable + " " + weight);
}

TEST_F(FontPreview, AClippedImageIsAlwaysCropped) {
    window.fonts->render = [](const FontPreviewInput& input) {
        return FontPreviewImage(input.Family, true, input.Weight, input.Width, 20, true, PngBase64(input.Width, 20));
    };
    Start();
    ASSERT_TRUE(WaitForShown());
    EXPECT_TRUE(Summary()->text().endsWith(" (cropped)"));
    EXPECT_EQ(Notice()->text(), "The sample is cropped to fit; your size and line height are unchanged.");
}

TEST_F(FontPreview, FailedRendersAreShownAndReported) {
    const std::pair<std::function<FontPreviewImage(const FontPreviewInput&)>, std::string> cases[] = {
        {[](const FontPreviewInput& input) {
             return FontPreviewImage(input.Family, true, 400, 10, 1601, false, PngBase64(10, 10));
         },
         "The backend returned an oversized font preview."},
        {[](const FontPreviewInput& input) {
             return FontPreviewImage(input.Family, true, 400, 4001, 10, false, PngBase64(10, 10));
         },
         "The backend returned an oversized font preview."},
        {[](const FontPreviewInput&) -> FontPreviewImage { throw BackendException("The renderer is unavailable."); },
         "The renderer is unavailable."},
        {[](const FontPreviewInput& input) {
             return FontPreviewImage(input.Family, true, 400, 10, 10, false, "not base64!");
         },
         "The backend returned a font preview that is not valid base64."},
        {[](const FontPreviewInput& input) {
             return FontPreviewImage(input.Family, true, 400, 10, 10, false, "AAAA");
         },
         "The backend returned a font preview that is not a PNG image."},
    };
    for (const auto& [render, message] : cases) {
        window.errors.clear();
        window.fonts->render = render;
        Start();
        ASSERT_TRUE(WaitForSummary(QStringLiteral("Font preview could not be rendered."))) << message;
        ASSERT_EQ(window.errors.size(), 1u);
        EXPECT_EQ(window.errors[0], message);
        EXPECT_FALSE(fonts->ShownKey());
        EXPECT_FALSE(Notice()->isVisible());
        EXPECT_EQ(Summary()->toolTip(), "Font preview could not be rendered.");
        EXPECT_EQ(fonts->CacheSize(), 0u);
        window.Drain();
        window.card.reset();
    }
}

TEST_F(FontPreview, ARenderThatDoesNotDecodeIsNotKeptAndIsAskedForAgain) {
    // Each image is bad the first time the draft asks for it, good afterwards.
    const std::pair<const char*, std::function<FontPreviewImage(const FontPreviewInput&, int, int)>> cases[] = {
        {"not base64", [](const FontPreviewInput& in, int w, int h) {
             return FontPreviewImage(in.Family, true, in.Weight, w, h, false, "not base64!");
         }},
        {"not a PNG", [](const FontPreviewInput& in, int w, int h) {
             return FontPreviewImage(in.Family, true, in.Weight, w, h, false, "AAAA");
         }},
        {"a real 4001 pixels wide PNG stated at the asked size", [](const FontPreviewInput& in, int w, int h) {
             return FontPreviewImage(in.Family, true, in.Weight, w, h, false, PngBase64(4001, 20));
         }},
        {"a PNG of another size than stated", [](const FontPreviewInput& in, int w, int h) {
             return FontPreviewImage(in.Family, true, in.Weight, w, h, false, PngBase64(w, h + 10));
         }},
    };
    for (const auto& [what, bad] : cases) {
        window.errors.clear();
        window.fonts->previewRequests.clear();
        auto asked = std::make_shared<std::map<std::string, int>>();
        window.fonts->render = [asked, bad](const FontPreviewInput& input) {
            const int width = static_cast<int>(input.Width * input.Scale);
            const int height = static_cast<int>(40 * input.Scale);
            if ((*asked)[PreviewKey(input)]++ == 0)
                return bad(input, width, height);
            return FontPreviewImage(input.Family, true, input.Weight, width, height, false,
                                    PngBase64(width, height));
        };
        Start();
        ASSERT_TRUE(WaitForSummary(QStringLiteral("Font preview could not be rendered."))) << what;
        ASSERT_EQ(window.errors.size(), 1u) << what;
        EXPECT_EQ(fonts->CacheSize(), 0u) << what;
        // Another draft and back: the first one is asked for again, and shown.
        Set("terminal.font_size", "15");
        ASSERT_TRUE(WaitUntil([&] { return Requests() == 2 && !fonts->Running(); })) << what;
        Set("terminal.font_size", "14");
        ASSERT_TRUE(WaitUntil([&] { return Requests() == 3 && fonts->ShownKey() && !fonts->Running(); })) << what;
        EXPECT_EQ(PreviewKey(window.fonts->previewRequests[2]), PreviewKey(window.fonts->previewRequests[0]));
        EXPECT_EQ(Summary()->text(), "Wexen Light; Bundled (JetBrains Mono) - 14 px, 20 px line height") << what;
        EXPECT_EQ(fonts->ImageHeight(), 40.0f) << what;
        window.Drain();
        window.card.reset();
    }
}

TEST_F(FontPreview, TheCacheKeepsTheLatestSixtyFourRenders) {
    Start();
    ASSERT_TRUE(WaitForShown());
    const std::size_t before = Requests();
    std::vector<std::string> keys;
    for (int i = 0; i < 65; ++i) {
        const FontPreviewInput input = ThumbnailParameters("Family " + std::to_string(i), 1);
        keys.push_back(PreviewKey(input));
        (void)RunTask(fonts->RenderAsync(input));
    }
    EXPECT_EQ(fonts->CacheSize(), 64u);
    EXPECT_FALSE(fonts->Cached(keys[0]));
    EXPECT_FALSE(fonts->Cached(fonts->ShownKey().value_or("")));
    EXPECT_TRUE(fonts->Cached(keys[1]));
    EXPECT_EQ(Requests(), before + 65);
    // A cache hit hands out a copy and keeps the image.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(RunTask(fonts->RenderAsync(ThumbnailParameters("Family 1", 1))).image.Png,
                  window.fonts->render(ThumbnailParameters("Family 1", 1)).Png);
    EXPECT_EQ(Requests(), before + 65);
    (void)RunTask(fonts->RenderAsync(ThumbnailParameters("Family 0", 1)));
    EXPECT_EQ(Requests(), before + 66);
}

TEST_F(FontPreview, ThumbnailsOfTheRowsThatStayLoaded) {
    Start();
    ASSERT_TRUE(WaitForShown());
    const std::size_t before = Requests();
    auto* list = fonts->View()->findChild<QListWidget*>("FontFamilies");
    // Rows that vanish within 100 ms of loading ask for nothing: the delay
    // passes with no row to queue.
    fonts->OpenFamilyFlyout();
    fonts->View()->findChild<QLineEdit*>("FontSearch")->setText("no such family");
    ASSERT_TRUE(WaitUntil([&] { return !fonts->ThumbnailsPending(); }));
    EXPECT_EQ(Requests(), before);

    fonts->View()->findChild<QLineEdit*>("FontSearch")->clear();
    ASSERT_EQ(list->count(), 3);
    ASSERT_TRUE(WaitUntil([&] { return Requests() == before + 3 && window.fonts->pending == 0; }));
    for (std::size_t i = before; i < Requests(); ++i) {
        const FontPreviewInput& sent = window.fonts->previewRequests[i];
        EXPECT_TRUE(sent.Thumbnail);
        EXPECT_EQ(sent.Width, 200);
        EXPECT_EQ(sent.FontSize, 14.0f);
        EXPECT_EQ(sent.LineHeight, 24.0f);
        EXPECT_FALSE(sent.Ansi);
    }
    const auto allPictured = [&] {
        for (int i = 0; i < list->count(); ++i)
            if (list->itemWidget(list->item(i))->findChild<QLabel*>("FontThumbnail")->pixmap().isNull())
                return false;
        return true;
    };
    ASSERT_TRUE(WaitUntil(allPictured));
    // Rebuilt rows take their thumbnails from the cache.
    fonts->View()->findChild<QLineEdit*>("FontSearch")->setText("mono");
    ASSERT_EQ(list->count(), 2);
    ASSERT_TRUE(WaitUntil([&] { return allPictured() && !fonts->ThumbnailsPending(); }));
    EXPECT_EQ(Requests(), before + 3);
    fonts->FamilyFlyout()->hide();
}

TEST_F(FontPreview, OnlyAWidthChangeOfThePreviewRefreshesIt) {
    Start();
    ASSERT_TRUE(WaitForShown());
    // The preview placed by hand inside a window that keeps its size.
    QWidget* grid = fonts->PreviewGrid();
    previewHost->layout()->removeWidget(grid);
    grid->setGeometry(0, 0, 600, 200);
    grid->show();
    ASSERT_TRUE(WaitForShown());
    const std::size_t before = Requests();
    grid->resize(600, 150);
    QCoreApplication::processEvents();
    EXPECT_FALSE(fonts->DebounceTimer().isActive());
    grid->resize(500, 150); // the resize event is sent at once; the timer cannot have fired yet
    EXPECT_TRUE(fonts->DebounceTimer().isActive());
    ASSERT_TRUE(WaitUntil([&] { return Requests() == before + 1 && !fonts->Running(); }));
    EXPECT_EQ(window.fonts->previewRequests.back().Width, 498);
}

TEST_F(FontPreview, DestroyedWhileARenderIsPendingTouchesNothingAfterwards) {
    window.fonts->holdPreviews = true;
    Start();
    ASSERT_TRUE(WaitUntil([&] { return Requests() == 1; }));
    window.card.reset(); // the window closes
    fonts = nullptr;
    window.Drain();
    EXPECT_TRUE(window.errors.empty());
}

} // namespace
} // namespace wexen::settings::testing
