// The theme chooser: the checks of the backend's choices and previews, the
// pictures of the themes, selection and the overrides note.
#include "settings/ui/appearance/theme_preview_control.h"

#include "settings/ui/appearance/appearance_test_support.h"
#include "settings/ui/appearance/appearance_widgets.h"
#include "settings/ui/appearance/theme_box.h"
#include "settings/ui/controls/app_resources.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace wexen::settings::testing {
namespace {

// How many pixels of a widget's picture have this colour.
int PixelsOf(QWidget& widget, QColor colour) {
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

class ThemeChooser : public ::testing::Test {
public:
    void SetUp() override { Application(); }

    std::unique_ptr<ThemePreviewControl> Make() {
        return std::make_unique<ThemePreviewControl>(
            field, previews, [this](const std::string& id) { chosen.push_back(id); }, ThemePreviewControl::StyleSetter(),
            [this](std::exception_ptr error) { reported.push_back(FakeWindow::MessageOf(error)); });
    }
    std::string Failure() {
        try {
            Make();
        } catch (const InvalidDataError& error) {
            return error.Message();
        }
        return "<built>";
    }

    std::shared_ptr<SettingsField> field =
        TextField("theme", "choice", "wexen-light", TextArray{"wexen-dark", "wexen-light"});
    std::vector<ThemePreview> previews = Themes();
    std::vector<std::string> chosen;
    std::vector<std::string> reported;
};

TEST_F(ThemeChooser, RefusesChoicesAndPreviewsThatDisagree) {
    struct Case {
        const char* what;
        std::function<void(ThemeChooser&)> change;
        std::string message;
    };
    const std::string inconsistent = "The settings backend returned inconsistent theme previews.";
    const Case cases[] = {
        {"no choices", [](ThemeChooser& t) { t.field = TextField("theme", "choice", "wexen-light"); },
         "The settings backend omitted its theme choices."},
        {"other order", [](ThemeChooser& t) { std::swap(t.previews[0], t.previews[1]); }, inconsistent},
        {"one fewer", [](ThemeChooser& t) { t.previews.pop_back(); }, inconsistent},
        {"none", [](ThemeChooser& t) { t.previews.clear(); }, inconsistent},
        {"repeated id",
         [](ThemeChooser& t) {
             t.previews[1].Id = "wexen-dark";
             t.field->Kind->Choices = TextArray{"wexen-dark", "wexen-dark"};
         },
         inconsistent},
        {"blank name", [](ThemeChooser& t) { t.previews[1].Name = "   "; },
         "Invalid preview metadata for theme wexen-light."},
        {"15 colours", [](ThemeChooser& t) { t.previews[0].Ansi->pop_back(); },
         "Invalid preview metadata for theme wexen-dark."},
        {"bad cursor", [](ThemeChooser& t) { t.previews[0].Cursor = "#GGGGGG"; }, "Invalid RGB color: #GGGGGG."},
        {"bad ANSI colour", [](ThemeChooser& t) { (*t.previews[1].Ansi)[3] = "red"; }, "Invalid RGB color: red."},
        {"bad background", [](ThemeChooser& t) { t.previews[1].Background = "#12345"; }, "Invalid RGB color: #12345."},
    };
    for (const Case& c : cases) {
        field = TextField("theme", "choice", "wexen-light", TextArray{"wexen-dark", "wexen-light"});
        previews = Themes();
        c.change(*this);
        EXPECT_EQ(Failure(), c.message) << c.what;
    }
}

TEST_F(ThemeChooser, SelectsTheDraftThemeWithoutWritingAndWritesAChoice) {
    auto control = Make();
    QComboBox* box = control->ThemeBox();
    EXPECT_EQ(box->objectName(), "terminal.theme");
    EXPECT_EQ(box->accessibleName(), "Theme");
    EXPECT_EQ(box->accessibleDescription(),
              "Choose a theme by name and ANSI palette. Changes apply after restarting Wexen.");
    EXPECT_EQ(box->maximumWidth(), 420);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(box->itemData(0, kRowAutomationIdRole).toString(), "Theme-wexen-dark");
    EXPECT_EQ(box->itemData(1, Qt::AccessibleTextRole).toString(), "Wexen Light");
    EXPECT_EQ(box->itemData(1, Qt::ToolTipRole).toString(), "wexen-light");

    box->setCurrentIndex(0);
    EXPECT_EQ(chosen, std::vector<std::string>{"wexen-dark"});
}

TEST_F(ThemeChooser, ADraftThemeWithoutAPreviewSelectsNothingAndSaysSo) {
    // A renamed theme, and one that differs from a preview id only in case.
    for (const char* stored : {"retired-theme", "Wexen-Light"}) {
        field->Input = stored;
        chosen.clear();
        reported.clear();
        auto control = Make();
        control->View()->show();
        const std::string message = "No preview exists for theme " + std::string(stored) + ".";
        EXPECT_EQ(control->ThemeBox()->currentIndex(), -1) << stored;
        EXPECT_EQ(control->ThemeBox()->count(), 2) << stored;
        QLabel* validation = control->ValidationLine();
        EXPECT_EQ(validation->objectName(), "terminal.theme.Validation");
        EXPECT_TRUE(validation->isVisible()) << stored;
        EXPECT_EQ(validation->text().toStdString(), message);
        // Reported once, from the event loop.
        EXPECT_TRUE(reported.empty());
        ASSERT_TRUE(WaitUntil([&] { return !reported.empty(); })) << stored;
        EXPECT_EQ(reported, std::vector<std::string>{message});
        EXPECT_TRUE(chosen.empty());

        // Choosing a theme writes it and the line goes.
        control->ThemeBox()->setCurrentIndex(0);
        EXPECT_EQ(chosen, std::vector<std::string>{"wexen-dark"});
        EXPECT_FALSE(validation->isVisible());
        RunFor(std::chrono::milliseconds(20));
        EXPECT_EQ(reported.size(), 1u);
    }
    // A theme that has its preview shows no line and reports nothing.
    field->Input = "wexen-light";
    reported.clear();
    auto control = Make();
    control->View()->show();
    EXPECT_FALSE(control->ValidationLine()->isVisible());
    RunFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(reported.empty());
}

TEST_F(ThemeChooser, TheClosedBoxShowsTheSelectedThemesPicture) {
    auto control = Make();
    control->View()->resize(420, 120);
    control->View()->show();
    auto* box = static_cast<settings::ThemeBox*>(control->ThemeBox());
    const auto picture = [&]() { return dynamic_cast<ColorBlock*>(box->SelectedPicture()); };
    ASSERT_NE(picture(), nullptr);
    EXPECT_EQ(picture()->Color(), QColor("#EFF1F5"));
    EXPECT_EQ(picture()->findChild<QLabel*>("ThemeName")->text(), "Wexen Light");
    EXPECT_TRUE(picture()->isVisible());
    EXPECT_TRUE(box->rect().contains(picture()->geometry()));
    EXPECT_GE(box->height(), picture()->sizeHint().height());
    EXPECT_GT(PixelsOf(*box, QColor("#EFF1F5")), 500);

    box->setCurrentIndex(0);
    ASSERT_NE(picture(), nullptr);
    EXPECT_EQ(picture()->Color(), QColor("#1E1E2E"));
    EXPECT_EQ(picture()->findChild<QLabel*>("ThemeName")->text(), "Wexen Dark");
    EXPECT_GT(PixelsOf(*box, QColor("#1E1E2E")), 500);
    EXPECT_EQ(PixelsOf(*box, QColor("#EFF1F5")), 0);

    box->setCurrentIndex(-1);
    EXPECT_EQ(box->SelectedPicture(), nullptr);
}

TEST_F(ThemeChooser, OverridesNoteFollowsTheCustomColours) {
    auto control = Make();
    QLabel* note = control->OverridesNote();
    control->View()->show();
    EXPECT_EQ(note->objectName(), "ThemePreviewOverrides");
    EXPECT_FALSE(note->isVisible());
    control->Foreground = "#FF0000";
    control->Refresh();
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "Custom foreground/background colors override this theme.");
    control->Foreground.clear();
    control->Background = "#000000";
    control->Refresh();
    EXPECT_TRUE(note->isVisible());
    control->Background.clear();
    control->Refresh();
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(note->text().isEmpty());
}

TEST_F(ThemeChooser, ThumbnailLaysOutTheSixteenColoursInTwoRows) {
    const ThemePreview theme = Themes()[0];
    std::unique_ptr<QWidget> thumbnail(ThemePreviewControl::Thumbnail(theme));
    auto* outer = dynamic_cast<ColorBlock*>(thumbnail.get());
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->Color(), QColor("#1E1E2E"));
    EXPECT_EQ(outer->CornerRadius(), 4);
    auto* swatches = thumbnail->findChild<QWidget*>("ThemeSwatches");
    ASSERT_NE(swatches, nullptr);
    EXPECT_EQ(swatches->minimumSize(), QSize(94, 24));
    auto* grid = static_cast<QGridLayout*>(swatches->layout());
    ASSERT_EQ(grid->count(), 16);
    for (int i = 0; i < 16; ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        auto* swatch = static_cast<ColorBlock*>(grid->itemAt(i)->widget());
        EXPECT_EQ(swatch->Color(), QColor(QString::fromStdString(*(*theme.Ansi)[static_cast<std::size_t>(i)])));
        EXPECT_EQ(row, i / 8);
        EXPECT_EQ(column, i % 8);
    }
    auto* name = thumbnail->findChild<QLabel*>("ThemeName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Wexen Dark");
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor("#CDD6F4"));
}

TEST_F(ThemeChooser, EachThemeIsDrawnInItsOwnColoursAlsoUnderTheApplicationStyle) {
    InitializeResources(); // the application's style sheet, as the program has it
    previews[1].Foreground = "#FF0000";
    auto control = Make();
    control->View()->resize(420, 120);
    control->View()->show();
    QComboBox* box = control->ThemeBox();
    box->showPopup();
    auto* rows = static_cast<QListWidget*>(box->view());
    for (int i = 0; i < 2; ++i) {
        QWidget* row = rows->itemWidget(rows->item(i));
        ASSERT_NE(row, nullptr);
        auto* name = row->findChild<QLabel*>("ThemeName");
        ASSERT_NE(name, nullptr);
        const ThemePreview& theme = previews[static_cast<std::size_t>(i)];
        const QColor foreground(QString::fromStdString(*theme.Foreground));
        const QColor background(QString::fromStdString(*theme.Background));
        EXPECT_GT(PixelsOf(*name, foreground), 10) << i; // the glyphs' solid parts
        EXPECT_GT(PixelsOf(*row->findChild<ColorBlock*>(), background), 100) << i;
    }
    box->hidePopup();
    qApp->setStyleSheet(QString());
}

} // namespace
} // namespace wexen::settings::testing
