// The font selection half of the appearance card against a stand-in for the
// window and its font requests: elements, catalog loading and its notices,
// the family flyout, the weight list, and late answers after disposal.
#include "settings/ui/appearance/font_selection_control.h"

#include "settings/ui/appearance/appearance_test_support.h"
#include "settings/ui/appearance/appearance_widgets.h"
#include "settings/ui/appearance/font_texts.h"
#include "settings/ui/appearance/theme_preview_control.h"
#include "settings/ui/editors/flyout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace wexen::settings::testing {
namespace {

class FontSelection : public ::testing::Test {
protected:
    void SetUp() override {
        Application();
        window.MakeCard();
        fonts = &window.card->Fonts();
        host.resize(900, 700);
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(fonts->View());
        host.show();
    }
    void TearDown() override {
        window.Drain();
        window.card.reset();
        EXPECT_TRUE(window.unhandled.empty()) << window.unhandled.front();
    }

    template <typename T = QWidget>
    T* Find(const char* id) {
        T* found = fonts->View()->findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    QListWidget* List() { return Find<QListWidget>("FontFamilies"); }
    QComboBox* Weights() { return Find<QComboBox>("FontWeight"); }
    QString MatchCount() { return Find<QLabel>("FontMatchCount")->text(); }
    bool CustomHidden() {
        return static_cast<QListView*>(Weights()->view())->isRowHidden(Weights()->count() - 1);
    }
    void OpenAndLoad() {
        QTest::mouseClick(Find<QPushButton>("terminal.font_family"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return fonts->Catalog().has_value(); }));
    }
    std::vector<std::string> Writes(const std::string& id) {
        std::vector<std::string> values;
        for (const auto& write : window.writes)
            if (write.id == id)
                values.push_back(write.input.value_or("<null>"));
        return values;
    }

    QApplication& application = Application(); // before any widget
    FakeWindow window;
    FontSelectionControl* fonts = nullptr;
    QWidget host;
};

TEST_F(FontSelection, BuildsTheCardInOrderWithItsIds) {
    QLayout* layout = fonts->View()->layout();
    ASSERT_EQ(layout->count(), 15);
    const auto text = [&](int i) { return static_cast<QLabel*>(layout->itemAt(i)->widget())->text(); };
    EXPECT_EQ(text(0), "Appearance");
    EXPECT_EQ(text(1), "Adjust your theme and typography. The preview above follows your draft; changes apply "
                       "after restarting Wexen.");
    EXPECT_EQ(layout->itemAt(2)->widget()->objectName(), "FontPreviewNotice");
    EXPECT_EQ(text(3), "Theme");
    EXPECT_EQ(layout->itemAt(4)->widget()->objectName(), "terminal.theme.Editor");
    EXPECT_EQ(text(5), "Font family");
    EXPECT_EQ(layout->itemAt(6)->widget()->objectName(), "terminal.font_family");
    EXPECT_EQ(layout->itemAt(6)->widget()->accessibleName(), "Font family");
    EXPECT_EQ(text(7), "Weight");
    EXPECT_EQ(layout->itemAt(8)->widget()->objectName(), "FontWeight");
    EXPECT_EQ(layout->itemAt(8)->widget()->accessibleName(), "Font weight");
    EXPECT_EQ(layout->itemAt(9)->widget()->objectName(), "FontExactWeight");
    EXPECT_EQ(static_cast<Expander*>(layout->itemAt(9)->widget())->Header()->text(), "Exact weight");
    EXPECT_EQ(text(10), "Size (logical pixels)");
    EXPECT_EQ(layout->itemAt(11)->widget()->objectName(), "terminal.font_size.Editor");
    EXPECT_EQ(text(12), "Line height (logical pixels)");
    EXPECT_EQ(layout->itemAt(13)->widget()->objectName(), "terminal.line_height.Editor");
    EXPECT_EQ(text(14), "Nerd Font icons use Wexen's bundled symbol font. This color and typography preview does "
                        "not simulate glow or transparency.");
    EXPECT_EQ(Find<QLineEdit>("FontSearch")->placeholderText(), "Search monospace fonts or type a family name");
    EXPECT_EQ(Find<QPushButton>("UseTypedFont")->text(), "Use typed family name");
    EXPECT_EQ(Find<QPushButton>("RetryFonts")->text(), "Retry font discovery");
    EXPECT_FALSE(Find<QPushButton>("RetryFonts")->isVisibleTo(fonts->FamilyFlyout()));
    EXPECT_EQ(List()->height(), 320);
    // The exact weight editor edits the weight field itself.
    EXPECT_NE(Find<QLineEdit>("terminal.font_weight"), nullptr);
    EXPECT_EQ(static_cast<Expander*>(layout->itemAt(9)->widget())->Content()->objectName(),
              "terminal.font_weight.Editor");
    EXPECT_EQ(fonts->PreviewGrid()->findChild<QWidget*>("FontPreviewImage")->parentWidget()->parentWidget(),
              fonts->PreviewGrid());
    EXPECT_EQ(fonts->PreviewGrid()->objectName(), "AppearancePreview");
    EXPECT_GT(window.styled, 0);
    // Nothing was written and nothing asked for while the card was built.
    EXPECT_TRUE(window.writes.empty());
    EXPECT_EQ(window.fonts->catalogRequests, 0);
}

TEST_F(FontSelection, OneCatalogRequestForEveryCallerAndTheRowsItGives) {
    window.fonts->holdCatalog = true;
    auto* button = Find<QPushButton>("terminal.font_family");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(MatchCount(), "Discovering monospace fonts...");
    fonts->FamilyFlyout()->hide();
    QTest::mouseClick(button, Qt::LeftButton);
    fonts->Activate();
    DeliverQueuedCalls(); // the activation's wait for the catalog, while it is held
    EXPECT_EQ(window.fonts->catalogRequests, 1);
    window.fonts->holdCatalog = false;
    ASSERT_TRUE(WaitUntil([&] { return fonts->Catalog().has_value(); }));
    EXPECT_EQ(window.fonts->catalogRequests, 1);
    EXPECT_EQ(MatchCount(), "3 monospace fonts");
    ASSERT_EQ(List()->count(), 3);
    QListWidgetItem* row = List()->item(2);
    EXPECT_EQ(row->data(kRowAutomationIdRole).toString(), "Font-Fira Code");
    EXPECT_EQ(row->data(Qt::AccessibleTextRole).toString(), "Fira Code (Retina)");
    EXPECT_EQ(row->toolTip(), "Fira Code");
    EXPECT_TRUE(window.errors.empty());
    // The family button shows the catalog's label of the configured family.
    EXPECT_EQ(Find<QLabel>("FontFamilyLabel")->text(),
              "Bundled (JetBrains Mono)");
    EXPECT_EQ(button->toolTip(), "JetBrains Mono");
}

TEST_F(FontSelection, SearchFiltersLabelAndFamily) {
    OpenAndLoad();
    auto* search = Find<QLineEdit>("FontSearch");
    auto* useTyped = Find<QPushButton>("UseTypedFont");
    EXPECT_FALSE(useTyped->isEnabled());
    const std::tuple<const char*, int, const char*> cases[] = {
        {"", 3, "3 monospace fonts"},
        {"  retina  ", 1, "1 monospace fonts"},
        {"RETINA) FIRA", 1, "1 monospace fonts"}, // the end of the label and the start of the family
        {"mono", 2, "2 monospace fonts"},
        {"Consolas", 0, "No matching fonts. You can keep a family for another machine."},
    };
    for (const auto& [query, rows, count] : cases) {
        search->setText(QString::fromLatin1(query));
        EXPECT_EQ(List()->count(), rows) << query;
        EXPECT_EQ(MatchCount(), count) << query;
        EXPECT_EQ(useTyped->isEnabled(), !TrimBlanks(query).empty()) << query;
    }
}

TEST_F(FontSelection, ChoosingAFamilyByClickKeyOrTypedName) {
    OpenAndLoad();
    QListWidget* list = List();
    // A click on a row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(Writes("terminal.font_family"), std::vector<std::string>{"DejaVu Sans Mono"});
    EXPECT_FALSE(fonts->FamilyFlyout()->isVisible());

    // Enter on the focused row.
    fonts->OpenFamilyFlyout();
    ASSERT_TRUE(WaitUntil([&] { return fonts->FamilyFlyout()->isVisible(); }));
    list->setFocus();
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(Writes("terminal.font_family").back(), "Fira Code");
    EXPECT_FALSE(fonts->FamilyFlyout()->isVisible());

    // Space without a current row is not taken.
    fonts->OpenFamilyFlyout();
    list->setFocus();
    list->setCurrentItem(nullptr);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_FALSE(fonts->eventFilter(list, &space));
    EXPECT_EQ(Writes("terminal.font_family").size(), 2u);

    // The typed name, trimmed; blanks alone do nothing.
    auto* search = Find<QLineEdit>("FontSearch");
    search->setText("   ");
    Find<QPushButton>("UseTypedFont")->click();
    EXPECT_EQ(Writes("terminal.font_family").size(), 2u);
    search->setText("  Cascadia Code  ");
    Find<QPushButton>("UseTypedFont")->click();
    EXPECT_EQ(Writes("terminal.font_family").back(), "Cascadia Code");
    // A family not in the catalog shows as typed.
    EXPECT_EQ(Find<QLabel>("FontFamilyLabel")->text(), "Cascadia Code");
}

TEST_F(FontSelection, AFailedCatalogIsReportedOncePerRequestAndRetriedOnRequest) {
    window.fonts->catalog = [] {
        auto catalog = SampleCatalog();
        catalog[0].Label = "Bundled (JetBrains Mono) ";
        return catalog;
    };
    const std::string invalid = "The backend returned an invalid font catalog.";
    const QString failed = QStringLiteral("Font discovery failed. Retry or enter a family name.");
    fonts->OpenFamilyFlyout();
    ASSERT_TRUE(WaitUntil([&] { return window.errors.size() == 1; }));
    EXPECT_EQ(window.errors[0], invalid);
    EXPECT_EQ(MatchCount(), failed);
    EXPECT_TRUE(Find<QPushButton>("RetryFonts")->isVisible());
    // Without a catalog the weight list holds only the custom item and is off.
    EXPECT_FALSE(Weights()->isEnabled());
    EXPECT_EQ(Weights()->count(), 1);

    // Every later wait for the same request shows the failure again without
    // a new report: the flyout opened again, the preview shown and hidden
    // (a section round trip), typing in the search box.
    fonts->FamilyFlyout()->hide();
    fonts->OpenFamilyFlyout();
    QWidget previewRow;
    (new QVBoxLayout(&previewRow))->addWidget(fonts->PreviewGrid());
    for (int i = 0; i < 2; ++i) {
        fonts->Activate();
        previewRow.show();
        DeliverQueuedCalls(); // the activation's wait for the catalog
        fonts->Deactivate();
        previewRow.hide();
    }
    for (const char* text : {"f", "fo", "fon", "font"})
        Find<QLineEdit>("FontSearch")->setText(QString::fromLatin1(text));
    RunFor(std::chrono::milliseconds(100));
    EXPECT_EQ(MatchCount(), failed);
    EXPECT_EQ(window.errors.size(), 1u);
    EXPECT_EQ(window.fonts->catalogRequests, 1);

    // Retry is a new request, and its failure is reported once.
    Find<QPushButton>("RetryFonts")->click();
    ASSERT_TRUE(WaitUntil([&] { return window.errors.size() == 2; }));
    EXPECT_EQ(window.errors[1], invalid);
    EXPECT_EQ(window.fonts->catalogRequests, 2);
    fonts->FamilyFlyout()->hide();
    fonts->OpenFamilyFlyout();
    RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(window.errors.size(), 2u);

    window.fonts->catalog = [] { return SampleCatalog(); };
    Find<QPushButton>("RetryFonts")->click();
    ASSERT_TRUE(WaitUntil([&] { return fonts->Catalog().has_value(); }));
    EXPECT_EQ(window.fonts->catalogRequests, 3);
    EXPECT_FALSE(Find<QPushButton>("RetryFonts")->isVisible());
    EXPECT_EQ(window.errors.size(), 2u);
    EXPECT_TRUE(Weights()->isEnabled());
    fonts->FamilyFlyout()->hide();
    previewRow.layout()->removeWidget(fonts->PreviewGrid());
    fonts->PreviewGrid()->setParent(nullptr);
}

TEST_F(FontSelection, AFailedRequestIsReportedWithItsOwnMessage) {
    window.fonts->catalog = []() -> std::vector<FontFamilyInfo> {
        throw BackendException("Font discovery is not available here.");
    };
    fonts->OpenFamilyFlyout();
    ASSERT_TRUE(WaitUntil([&] { return !window.errors.empty(); }));
    EXPECT_EQ(window.errors[0], "Font discovery is not available here.");
    EXPECT_EQ(MatchCount(), "Font discovery failed. Retry or enter a family name.");
}

TEST_F(FontSelection, WeightListFollowsTheFamilyAndTheWeightInput) {
    OpenAndLoad();
    auto weight = FieldOf(*window.snapshot, "terminal.font_weight");
    auto family = FieldOf(*window.snapshot, "terminal.font_family");
    QComboBox* box = Weights();
    EXPECT_TRUE(box->isEnabled());
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(0), "Thin (100)");
    EXPECT_EQ(box->currentText(), "Regular (400)");
    EXPECT_TRUE(CustomHidden());

    struct Case {
        const char* input;
        const char* selected;
        const char* custom;
        bool hidden;
    };
    const Case cases[] = {
        {"450", "Custom (450)", "Custom (450)", false},
        {" 700 ", "Bold (700)", "Custom ( 700 )", true},
        {"abc", "Custom (abc)", "Custom (abc)", false},
        {"400", "Regular (400)", "Custom (400)", true},
    };
    for (const Case& c : cases) {
        weight->Input = c.input;
        fonts->Refresh();
        EXPECT_EQ(box->currentText(), c.selected) << c.input;
        EXPECT_EQ(box->itemText(box->count() - 1), c.custom) << c.input;
        EXPECT_EQ(CustomHidden(), c.hidden) << c.input;
    }

    // A family differing only in case lists that family's weights.
    family->Input = "dejavu sans MONO";
    fonts->Refresh();
    EXPECT_EQ(Find<QLabel>("FontFamilyLabel")->text(), "DejaVu Sans Mono");
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(1), "Bold (700)");

    // Choosing an item writes after the selection event; the custom item of
    // a text that is not a number writes nothing.
    window.writes.clear();
    box->setCurrentIndex(1);
    EXPECT_TRUE(window.writes.empty());
    ASSERT_TRUE(WaitUntil([&] { return !window.writes.empty(); }));
    EXPECT_EQ(Writes("terminal.font_weight"), std::vector<std::string>{"700"});
    EXPECT_EQ(box->currentText(), "Bold (700)");
    weight->Input = "abc";
    fonts->Refresh();
    window.writes.clear();
    box->setCurrentIndex(0);
    box->setCurrentIndex(box->count() - 1);
    ASSERT_TRUE(WaitUntil([&] { return !window.writes.empty(); }));
    DeliverQueuedCalls(); // a write the custom item might have queued after it
    EXPECT_EQ(Writes("terminal.font_weight"), std::vector<std::string>{"400"});
}

TEST_F(FontSelection, AWeightChosenFromTheListShowsInTheExactEditor) {
    // A weight range with a slider, from 100 to 900 in steps of 100.
    window.card.reset();
    SettingsFieldList fields;
    for (const auto& field : *window.snapshot->Fields)
        fields.push_back(field->Id() == "terminal.font_weight"
                             ? NumberField("font_weight", "integer", "400", NumericRange(100, 900, 100, true))
                             : field);
    window.snapshot = std::make_shared<SettingsSnapshot>(6, "/tmp/t.toml", TextArray{"terminal"}, fields, "terminal",
                                                         std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                         Themes());
    window.MakeCard();
    fonts = &window.card->Fonts();
    host.layout()->addWidget(fonts->View());
    OpenAndLoad();
    auto* exact = Find<QLineEdit>("terminal.font_weight");
    auto* slider = Find<QSlider>("terminal.font_weight.Slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 3);
    QComboBox* box = Weights();
    ASSERT_EQ(box->itemText(2), "Bold (700)");
    box->setCurrentIndex(2);
    ASSERT_TRUE(WaitUntil([&] { return !window.writes.empty(); }));
    DeliverQueuedCalls(); // a second write the list might have queued
    EXPECT_EQ(Writes("terminal.font_weight"), std::vector<std::string>{"700"});
    EXPECT_EQ(FieldOf(*window.snapshot, "terminal.font_weight")->Input, "700");
    EXPECT_EQ(exact->text(), "700");
    EXPECT_EQ(slider->value(), 6);
    EXPECT_EQ(box->currentText(), "Bold (700)");

    // And typing in the exact editor moves the list's selection.
    exact->setText("100");
    EXPECT_EQ(box->currentText(), "Thin (100)");
}

TEST_F(FontSelection, FlyoutWidthFollowsTheWindow) {
    host.resize(400, 700);
    fonts->OpenFamilyFlyout();
    EXPECT_EQ(Find<QWidget>("FontSearch")->parentWidget()->width(), 336);
    fonts->FamilyFlyout()->hide();
    host.hide();
    fonts->OpenFamilyFlyout();
    EXPECT_EQ(Find<QWidget>("FontSearch")->parentWidget()->width(), 436);
    fonts->FamilyFlyout()->hide();
}

TEST_F(FontSelection, DisposedWhileTheCatalogIsPendingTouchesNothingAfterwards) {
    window.fonts->holdCatalog = true;
    fonts->OpenFamilyFlyout();
    fonts->Activate();
    DeliverQueuedCalls(); // the activation waits for the catalog too
    ASSERT_EQ(window.fonts->pending, 1);
    window.card.reset(); // the window loads another snapshot
    fonts = nullptr;
    window.Drain();
    EXPECT_TRUE(window.errors.empty());
    EXPECT_TRUE(window.writes.empty());
}

} // namespace
} // namespace wexen::settings::testing
