#include "settings/ui/form/settings_form.h"

#include "settings/backend/errors.h"
#include "settings/ui/form/form_test_fixture.h"
#include "settings/ui/form/form_test_support.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace wexen::settings {
namespace {

using testing::FieldSpec;
using testing::MakeField;
using testing::MakeSnapshot;

std::vector<ThemePreview> Themes() {
    return {ThemePreview(std::string("dark"), std::string("Dark"), std::string("#FFFFFF"), std::string("#000000"),
                         std::string("#FFFFFF"), TextArray{})};
}

std::shared_ptr<SettingsSnapshot> Document(const std::string& title = "Wexen") {
    return MakeSnapshot(
        {
            MakeField({.section = "window", .key = "title", .input = title}),
            MakeField({.section = "window", .key = "blur", .type = std::string("boolean"),
                       .input = std::string("false")}),
            MakeField({.section = "terminal", .key = "font_family", .input = std::string("DejaVu Sans Mono")}),
            MakeField({.section = "terminal", .key = "theme", .type = std::string("choice"),
                       .input = std::string("dark"), .choices = TextArray{std::string("dark")}}),
            MakeField({.section = "terminal", .key = "foreground", .input = std::string("")}),
            MakeField({.section = "terminal", .key = "background", .input = std::string("")}),
            MakeField({.section = "picker", .key = "shell", .input = std::string("bash")}),
        },
        Themes());
}

struct FakeAppearance : AppearanceControls {
    explicit FakeAppearance(std::vector<std::string>& log) : log(log) {}
    QWidget* View() override { return new QLabel("appearance"); }
    QWidget* PreviewGrid() override { return preview; }
    void Activate() override { log.push_back("activate"); }
    void Deactivate() override { log.push_back("deactivate"); }
    void Refresh() override { log.push_back("refresh"); }
    void RefreshThemePreview(const NullableText& fg, const NullableText& bg) override {
        log.push_back("theme " + fg.value_or("-") + " " + bg.value_or("-"));
    }
    std::vector<std::string>& log;
    QWidget* preview = new QLabel("preview");
};

class SettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::TestApplication();
        page_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(page_.get());
        heading_ = new QLabel;
        description_ = new QLabel;
        preview_ = new QFrame;
        new QVBoxLayout(preview_);
        fields_ = new QWidget;
        new QVBoxLayout(fields_);
        for (QWidget* w : std::initializer_list<QWidget*>{heading_, description_, preview_, fields_})
            layout->addWidget(w);
        page_->show();
    }

    SettingsForm::Host Host() {
        SettingsForm::Host host;
        host.Label = testing::TestLabel;
        host.SectionDescription = testing::TestSectionDescription;
        host.ApplyStyle = [](QWidget&, std::string_view) {};
        host.ShowPreviewRow = [this](bool show) { previewRowShown_ = show; };
        host.CloseSuccessNotice = [this] { ++noticeCloses_; };
        host.RefreshStatus = [this] { ++statusRefreshes_; };
        host.FavoriteFieldChanged = [this] { ++favoriteChanges_; };
        host.ManageFavorites = [this] { ++manageClicks_; };
        return host;
    }
    void MakeForm(SettingsForm::Host host) {
        form_ = std::make_unique<SettingsForm>(
            SettingsForm::Elements{[this](const QString& t) { heading_->setText(t); },
                                   [this](const QString& t) { description_->setText(t); }, fields_, preview_},
            SettingsForm::State{&snapshot_, &baseline_, &suppress_}, std::move(host));
    }
    void MakeForm() { MakeForm(Host()); }

    template <class T = QWidget>
    T* Find(const char* id) const { return fields_->findChild<T*>(QString::fromUtf8(id)); }
    std::vector<std::string> PanelTexts() const {
        std::vector<std::string> texts;
        for (QLabel* label : fields_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            texts.push_back(label->text().toStdString());
        return texts;
    }

    std::unique_ptr<QWidget> page_;
    QLabel* heading_;
    QLabel* description_;
    QFrame* preview_;
    QWidget* fields_;
    std::shared_ptr<SettingsSnapshot> snapshot_;
    Baseline baseline_;
    bool suppress_ = false;
    bool previewRowShown_ = false;
    int noticeCloses_ = 0, statusRefreshes_ = 0, favoriteChanges_ = 0, manageClicks_ = 0;
    std::unique_ptr<SettingsForm> form_;
};

TEST_F(SettingsFormTest, NothingBeforeTheFirstSnapshot) {
    MakeForm();
    heading_->setText("Settings");
    form_->Render("window", "");
    EXPECT_EQ(heading_->text(), "Settings");
    EXPECT_EQ(form_->DirtyCount(), 0);
}

TEST_F(SettingsFormTest, EditsReachTheDraftAndTheCountFollowsThem) {
    MakeForm();
    form_->Adopt(Document());
    form_->Render("window", "");
    EXPECT_EQ(heading_->text(), "Window");
    EXPECT_EQ(description_->text(), "About window.");
    EXPECT_FALSE(suppress_);
    EXPECT_EQ(statusRefreshes_, 0); // building the cards wrote nothing
    EXPECT_EQ(form_->DirtyCount(), 0);

    auto* title = Find<QLineEdit>("window.title");
    ASSERT_NE(title, nullptr);
    title->setText("Wexen 2");
    EXPECT_EQ(form_->DirtyCount(), 1);
    EXPECT_EQ(statusRefreshes_, 1);
    EXPECT_EQ(noticeCloses_, 1);
    Find<QAbstractButton>("window.blur")->click();
    EXPECT_EQ(form_->DirtyCount(), 2);
    title->setText("Wexen");
    EXPECT_EQ(form_->DirtyCount(), 1);
    EXPECT_EQ((*snapshot_->Fields)[1]->Input, "true");

    // While the form is rebuilt nothing is written.
    suppress_ = true;
    form_->UpdateField(*(*snapshot_->Fields)[0], std::string("ignored"));
    suppress_ = false;
    EXPECT_EQ((*snapshot_->Fields)[0]->Input, "Wexen");

    // A favorite's field tells the favorites editor instead of the status.
    auto favoriteField = MakeField({.section = "favorite", .key = "name"});
    const int before = statusRefreshes_;
    form_->UpdateField(*favoriteField, std::string("Logs"));
    EXPECT_EQ(favoriteChanges_, 1);
    EXPECT_EQ(statusRefreshes_, before);
}

TEST_F(SettingsFormTest, TheAppearanceCardIsBuiltOnceAndKeptAcrossRenders) {
    MakeForm();
    form_->Adopt(Document());
    form_->Render("terminal", "");
    const QWidget* card = form_->AppearanceCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->parentWidget(), fields_);
    // The stand-in controls hold the ordinary cards of the font and theme fields.
    EXPECT_NE(Find("terminal.font_family"), nullptr);
    EXPECT_NE(Find("terminal.theme"), nullptr);
    EXPECT_NE(Find("terminal.foreground"), nullptr);

    form_->Render("window", "");
    EXPECT_EQ(form_->AppearanceCard(), card);
    EXPECT_FALSE(card->isWindow());
    EXPECT_FALSE(card->isVisible());
    EXPECT_FALSE(previewRowShown_);

    form_->Render("window", "FONT");
    EXPECT_EQ(form_->AppearanceCard(), card);
    EXPECT_EQ(card->parentWidget(), fields_);
    EXPECT_EQ(heading_->text(), "Search results");
    EXPECT_EQ(description_->text(), "1 matching settings");
    EXPECT_EQ(PanelTexts(), std::vector<std::string>{"Terminal"});

    // A new snapshot drops it; the next render that needs one builds another.
    form_->Adopt(Document());
    EXPECT_EQ(form_->AppearanceCard(), nullptr);
    form_->Render("terminal", "");
    EXPECT_NE(form_->AppearanceCard(), nullptr);
}

TEST_F(SettingsFormTest, NoMatchAndTheFavoritesCard) {
    MakeForm();
    form_->Adopt(Document());
    form_->Render("window", "no such setting");
    EXPECT_EQ(description_->text(), "0 matching settings");
    EXPECT_EQ(PanelTexts(), std::vector<std::string>{"No settings match your search."});
    EXPECT_FALSE(previewRowShown_);

    form_->Render("picker", "");
    auto* manage = Find<QPushButton>("ManageFavorites");
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(manage->text(), "Manage favorites...");
    manage->click();
    EXPECT_EQ(manageClicks_, 1);
    EXPECT_NE(Find("picker.shell"), nullptr);

    form_->Render("picker", "shell");
    EXPECT_EQ(Find("ManageFavorites"), nullptr);
    EXPECT_NE(Find("picker.shell"), nullptr);
}

TEST_F(SettingsFormTest, AFailedAdoptionKeepsEverything) {
    MakeForm();
    form_->Adopt(Document());
    form_->Render("terminal", "");
    const QWidget* card = form_->AppearanceCard();
    Find<QLineEdit>("terminal.foreground")->setText("#102030");
    const auto previous = snapshot_;

    auto duplicate = MakeSnapshot({MakeField({.section = "window", .key = "a"}),
                                   MakeField({.section = "window", .key = "a"})});
    EXPECT_THROW(form_->Adopt(duplicate), ArgumentError);
    auto listWithoutItems = MakeSnapshot({MakeField({.section = "picker", .key = "args",
                                                     .type = std::string("arguments")})});
    EXPECT_THROW(form_->Adopt(listWithoutItems), InvalidDataError);
    EXPECT_EQ(snapshot_, previous);
    EXPECT_EQ(form_->AppearanceCard(), card);
    EXPECT_EQ(form_->DirtyCount(), 1);
    EXPECT_FALSE(suppress_);
}

TEST_F(SettingsFormTest, AppearanceCardChecksItsSnapshot) {
    struct Case {
        std::shared_ptr<SettingsSnapshot> snapshot;
        std::string message;
    };
    const auto font = MakeField({.section = "terminal", .key = "font_size"});
    const auto theme = MakeField({.section = "terminal", .key = "theme"});
    const auto fg = MakeField({.section = "terminal", .key = "foreground"});
    const auto bg = MakeField({.section = "terminal", .key = "background"});
    const std::vector<Case> cases = {
        {MakeSnapshot({font, fg, bg}, Themes()), "The settings backend omitted the terminal.theme field."},
        {MakeSnapshot({font, theme, fg, bg}), "The settings backend omitted its theme previews."},
        {MakeSnapshot({font, theme, bg}, Themes()), "The settings backend omitted the terminal.foreground field."},
        {MakeSnapshot({font, theme, fg}, Themes()), "The settings backend omitted the terminal.background field."},
    };
    for (const auto& c : cases) {
        MakeForm();
        form_->Adopt(c.snapshot);
        try {
            form_->Render("terminal", "");
            ADD_FAILURE() << "rendered";
        } catch (const InvalidDataError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        EXPECT_FALSE(suppress_);
    }
    MakeForm();
    EXPECT_THROW(form_->PresentPreview(true), InvalidOperationError);
}

TEST_F(SettingsFormTest, AppearanceControlsFollowThePreviewRowAndTheDraft) {
    std::vector<std::string> log;
    FakeAppearance* made = nullptr;
    SettingsForm::Host host = Host();
    host.CreateAppearance = [&](const std::shared_ptr<SettingsSnapshot>&, const std::shared_ptr<SettingsField>& theme) {
        EXPECT_EQ(theme->Id(), "terminal.theme");
        auto controls = std::make_unique<FakeAppearance>(log);
        made = controls.get();
        return controls;
    };
    MakeForm(std::move(host));
    form_->Adopt(Document());
    form_->Render("terminal", "");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(previewRowShown_);
    EXPECT_EQ(made->preview->parentWidget(), preview_);
    EXPECT_EQ(log, (std::vector<std::string>{"theme  ", "activate"}) );
    // Only the ordinary cards of the foreground and background stand beside the card.
    EXPECT_EQ(Find("terminal.font_family"), nullptr);

    log.clear();
    Find<QLineEdit>("terminal.foreground")->setText("#ABCDEF");
    EXPECT_EQ(log, (std::vector<std::string>{"theme #ABCDEF ", "refresh"}));

    log.clear();
    form_->Render("window", "");
    EXPECT_FALSE(previewRowShown_);
    EXPECT_EQ(log, std::vector<std::string>{"deactivate"});
    EXPECT_FALSE(made->preview->isWindow());
    EXPECT_NE(made->preview->parentWidget(), preview_);
}

} // namespace
} // namespace wexen::settings
