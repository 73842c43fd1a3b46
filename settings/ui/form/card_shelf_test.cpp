// The form builds a page in bulk: each card once per snapshot, the page laid
// out a fixed number of times whatever its size. Counting, not timing: a
// return to work per card shown (a layout pass for every card added to a
// visible panel, cards rebuilt on every search) fails here.
#include "settings/ui/form/settings_form.h"

#include "settings/ui/form/form_test_fixture.h"
#include "settings/ui/form/form_test_support.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace wexen::settings {
namespace {

using testing::MakeField;
using testing::MakeSnapshot;

// The fields panel's layout, counting its layout passes.
class CountingLayout : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    void setGeometry(const QRect& rect) override {
        ++passes;
        QVBoxLayout::setGeometry(rect);
    }
    int passes = 0;
};

// `count` fields in "window" and half as many in "terminal".
std::shared_ptr<SettingsSnapshot> Document(int count) {
    SettingsFieldList fields;
    for (int i = 0; i < count + count / 2; ++i) {
        const bool window = i < count;
        fields.push_back(MakeField({.section = window ? "window" : "terminal",
                                    .key = "setting_" + std::to_string(i),
                                    .type = std::string(i % 2 ? "boolean" : "text"),
                                    .help = std::string("Help of setting ") + std::to_string(i) +
                                            ", long enough to wrap onto a second line in a narrow card.",
                                    .input = std::string(i % 2 ? "true" : "value")}));
    }
    return MakeSnapshot(std::move(fields));
}

struct Page {
    int fields;
    // The fields panel is what the scroll area scrolls, as in the window, or
    // it sits in a page of its own below the heading.
    bool scrolledItself;
};

void PrintTo(const Page& page, std::ostream* out) {
    *out << page.fields << (page.scrolledItself ? " fields, scrolled" : " fields, below a heading");
}

class BulkRenderingTest : public ::testing::TestWithParam<Page> {
protected:
    void SetUp() override {
        testing::TestApplication();
        page_ = std::make_unique<QScrollArea>();
        page_->setWidgetResizable(true);
        page_->resize(800, 600);
        auto* inner = new QWidget;
        auto* rows = new QVBoxLayout(inner);
        heading_ = new QLabel;
        preview_ = new QFrame;
        new QVBoxLayout(preview_);
        fields_ = new QWidget;
        layout_ = new CountingLayout(fields_);
        layout_->setAlignment(Qt::AlignTop);
        rows->addWidget(heading_);
        rows->addWidget(preview_);
        if (GetParam().scrolledItself) {
            page_->setWidget(fields_);
            outside_.reset(inner);
        } else {
            rows->addWidget(fields_);
            page_->setWidget(inner);
        }
        page_->show();

        SettingsForm::Host host;
        host.Label = testing::TestLabel;
        host.SectionDescription = testing::TestSectionDescription;
        host.ApplyStyle = [](QWidget&, std::string_view) {};
        host.ShowPreviewRow = [](bool) {};
        form_ = std::make_unique<SettingsForm>(
            SettingsForm::Elements{[this](const QString& t) { heading_->setText(t); }, [](const QString&) {},
                                   fields_, preview_},
            SettingsForm::State{&snapshot_, &baseline_, &suppress_}, std::move(host));
    }

    // Renders, lets the page settle and returns the layout passes it took.
    int Render(const std::string& section, const QString& search) {
        layout_->passes = 0;
        form_->Render(section, search);
        EXPECT_TRUE(testing::ProcessEventsUntilIdle());
        return layout_->passes;
    }
    std::vector<QLineEdit*> VisibleEditors() const {
        std::vector<QLineEdit*> editors;
        for (QLineEdit* editor : fields_->findChildren<QLineEdit*>())
            if (editor->isVisibleTo(fields_))
                editors.push_back(editor);
        return editors;
    }

    std::unique_ptr<QScrollArea> page_;
    std::unique_ptr<QWidget> outside_; // the heading and preview, when not scrolled
    QLabel* heading_;
    QFrame* preview_;
    QWidget* fields_;
    CountingLayout* layout_;
    std::shared_ptr<SettingsSnapshot> snapshot_;
    Baseline baseline_;
    bool suppress_ = false;
    std::unique_ptr<SettingsForm> form_;
};

// A handful of passes (the panel, then again as its runs and cards settle
// and at the scroll area's width), never one per card.
constexpr int kMostPasses = 5;

TEST_P(BulkRenderingTest, EachCardIsBuiltOnceAndEachPageLaidOutAFewTimes) {
    const int count = GetParam().fields;
    form_->Adopt(Document(count));

    EXPECT_LE(Render("window", ""), kMostPasses);
    EXPECT_EQ(form_->CardsBuilt(), count);
    const std::vector<QLineEdit*> windowEditors = VisibleEditors();
    ASSERT_EQ(windowEditors.size(), static_cast<std::size_t>(count / 2));

    // A search shows some of the cards it has, builds none of them again.
    EXPECT_LE(Render("window", "setting_1"), kMostPasses);
    EXPECT_EQ(heading_->text(), "Search results");
    EXPECT_EQ(form_->CardsBuilt(), count);
    for (QLineEdit* editor : VisibleEditors())
        EXPECT_TRUE(editor->objectName().startsWith("window.setting_1") ||
                    editor->objectName().startsWith("terminal.setting_1"))
            << editor->objectName().toStdString();

    // Another section builds only its own cards; coming back reuses the first ones.
    EXPECT_LE(Render("terminal", ""), kMostPasses);
    EXPECT_EQ(form_->CardsBuilt(), count + count / 2);
    EXPECT_LE(Render("window", ""), kMostPasses);
    EXPECT_EQ(form_->CardsBuilt(), count + count / 2);
    EXPECT_EQ(VisibleEditors(), windowEditors);
    EXPECT_EQ(form_->DirtyCount(), 0); // building and reusing cards wrote nothing

    // A new snapshot deletes the old cards together and builds its own.
    const QPointer<QLineEdit> old = windowEditors.front();
    form_->Adopt(Document(count));
    EXPECT_TRUE(old.isNull());
    EXPECT_LE(Render("window", ""), kMostPasses);
    EXPECT_EQ(form_->CardsBuilt(), 2 * count + count / 2);
}

// Counts the times a widget is hidden.
class HideCounter : public QObject {
public:
    explicit HideCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        hides += event->type() == QEvent::Hide;
        return false;
    }
    int hides = 0;
};

TEST_P(BulkRenderingTest, ANarrowerSearchOnlyHidesCards) {
    form_->Adopt(Document(GetParam().fields));
    Render("window", "");
    Render("window", "setting_1");
    const std::vector<QLineEdit*> wider = VisibleEditors();
    const int built = form_->CardsBuilt();

    // Every card of "setting_12" is one of "setting_1": the panel stays in
    // sight, and only the cards that no longer match go.
    HideCounter panel(*fields_);
    EXPECT_LE(Render("window", "setting_12"), kMostPasses);
    EXPECT_EQ(panel.hides, 0);
    EXPECT_TRUE(fields_->isVisible());
    std::vector<QLineEdit*> expected;
    for (QLineEdit* editor : wider)
        if (editor->objectName().startsWith("window.setting_12") ||
            editor->objectName().startsWith("terminal.setting_12"))
            expected.push_back(editor);
    EXPECT_EQ(VisibleEditors(), expected);
    EXPECT_EQ(heading_->text(), "Search results");

    // Widening again shows them all again.
    Render("window", "setting_1");
    EXPECT_EQ(VisibleEditors(), wider);
    EXPECT_EQ(form_->CardsBuilt(), built);
}

// With the keyboard focus inside it the panel stays in sight while a page
// is filled; the cards built then are laid out all the same.
TEST_P(BulkRenderingTest, CardsBuiltInSightAreLaidOut) {
    form_->Adopt(Document(GetParam().fields));
    Render("window", "setting_0");
    page_->activateWindow();
    QLineEdit* focused = fields_->findChild<QLineEdit*>("window.setting_0");
    ASSERT_NE(focused, nullptr);
    focused->setFocus();
    ASSERT_TRUE(fields_->isAncestorOf(QApplication::focusWidget()));

    // New cards in new runs, then new cards in runs already in sight.
    EXPECT_LE(Render("terminal", "setting_1"), kMostPasses);
    ASSERT_TRUE(fields_->isVisible());
    EXPECT_LE(Render("terminal", "setting_2"), kMostPasses);
    const std::vector<QLineEdit*> editors = VisibleEditors();
    ASSERT_FALSE(editors.empty());
    // Laid out: the label column within the card's padding of 20, the
    // editor at its right edge.
    for (QLineEdit* editor : editors) {
        SCOPED_TRACE(editor->objectName().toStdString());
        const QWidget* card = editor->parentWidget();
        EXPECT_EQ(editor->geometry().right(), card->width() - 21);
        for (const QLabel* label : card->findChildren<QLabel*>()) {
            EXPECT_EQ(label->x(), 20);
            EXPECT_LT(label->geometry().right(), editor->x());
        }
    }
}

// Where the scroll area scrolls the panel, a page is laid out in full before
// rendering returns: nothing moves afterwards, so no picture shows a page
// half laid out, to be followed by another.
TEST_P(BulkRenderingTest, APageIsSettledWhenItIsRendered) {
    if (!GetParam().scrolledItself)
        GTEST_SKIP() << "below a heading, the panel is laid out on the next pass of the event loop";
    form_->Adopt(Document(GetParam().fields));
    // The panel's, and each shown card's within the panel.
    const auto geometries = [this] {
        std::vector<QRect> rects{fields_->geometry()};
        for (QLineEdit* editor : VisibleEditors()) {
            const QWidget* card = editor->parentWidget();
            rects.push_back(card->geometry().translated(card->parentWidget()->pos()));
        }
        return rects;
    };
    const auto settled = [&](const std::string& section, const QString& search) {
        form_->Render(section, search);
        const std::vector<QRect> rendered = geometries();
        EXPECT_TRUE(testing::ProcessEventsUntilIdle());
        return rendered == geometries();
    };
    EXPECT_TRUE(settled("window", ""));
    EXPECT_TRUE(settled("window", "setting_1"));  // narrower: only hides
    EXPECT_TRUE(settled("window", "setting_12")); // narrower still
    EXPECT_TRUE(settled("window", "setting_1"));  // wider: shows again
    EXPECT_TRUE(settled("terminal", ""));
    // With the focus inside, the panel stays in sight while cards come.
    page_->activateWindow();
    fields_->findChild<QLineEdit*>("terminal.setting_" + QString::number(GetParam().fields))->setFocus();
    ASSERT_TRUE(fields_->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(settled("window", ""));
}

TEST_P(BulkRenderingTest, AKeptCardShowsTheDraft) {
    form_->Adopt(Document(GetParam().fields));
    Render("window", "");
    QLineEdit* editor = fields_->findChild<QLineEdit*>("window.setting_0");
    ASSERT_NE(editor, nullptr);
    editor->setText("edited");
    Render("terminal", "");
    EXPECT_FALSE(editor->isVisibleTo(fields_));
    Render("window", "setting_0");
    EXPECT_TRUE(editor->isVisibleTo(fields_));
    EXPECT_EQ(editor->text(), "edited");
    EXPECT_EQ((*snapshot_->Fields)[0]->Input, "edited");
    EXPECT_EQ(form_->DirtyCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(PageSizes, BulkRenderingTest,
                         ::testing::Values(Page{20, false}, Page{300, false}, Page{20, true}, Page{300, true}),
                         [](const ::testing::TestParamInfo<Page>& info) {
                             return std::to_string(info.param.fields) +
                                    (info.param.scrolledItself ? "_scrolled" : "_below_a_heading");
                         });

} // namespace
} // namespace wexen::settings
