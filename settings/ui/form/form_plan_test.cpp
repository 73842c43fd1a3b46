#include "settings/ui/form/form_plan.h"

#include "settings/backend/errors.h"
#include "settings/ui/form/form_test_fixture.h"

#include <gtest/gtest.h>

namespace wexen::settings {
namespace {

using testing::FieldSpec;
using testing::MakeField;
using testing::MakeSnapshot;

std::shared_ptr<SettingsSnapshot> SampleSnapshot() {
    return MakeSnapshot({
        MakeField({.section = "window", .key = "columns", .help = std::string("Startup width in cells.")}),
        MakeField({.section = "terminal", .key = "font_family", .help = std::string("Font used for text.")}),
        MakeField({.section = "terminal", .key = "font_size"}),
        MakeField({.section = "terminal", .key = "foreground", .type = std::string("color")}),
        MakeField({.section = "terminal", .key = "theme", .type = std::string("choice")}),
        MakeField({.section = "window", .key = "title", .help = std::string("Shown in the FONT bar.")}),
        MakeField({.section = "picker", .key = "shell"}),
        MakeField({.section = "terminal", .key = "scrollback", .help = std::string("Lines kept.")}),
    });
}

// One letter per entry: H(eading text), A(ppearance card at field id), F(ield card id).
std::vector<std::string> Describe(const FormPlan& plan) {
    std::vector<std::string> out;
    for (const auto& entry : plan.entries) {
        switch (entry.type) {
        case FormEntry::Type::GroupHeading: out.push_back("H " + entry.text); break;
        case FormEntry::Type::AppearanceCard: out.push_back("A " + entry.field->Id()); break;
        case FormEntry::Type::FieldCard: out.push_back("F " + entry.field->Id()); break;
        }
    }
    return out;
}

FormPlan Plan(const SettingsSnapshot& snapshot, const std::string& section, const std::string& query) {
    return PlanForm(snapshot, section, query, testing::TestLabel, testing::TestSectionDescription);
}

TEST(PlanForm, SectionsAndSearches) {
    struct Case {
        std::string section;
        std::string query;
        std::string heading;
        std::string description;
        bool preview;
        bool favoritesCard;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {"window", "", "Window", "About window.", false, false, {"F window.columns", "F window.title"}},
        {"window", " \t ", "Window", "About window.", false, false, {"F window.columns", "F window.title"}},
        {"terminal", "", "Terminal", "About terminal.", true, false,
         {"A terminal.font_family", "F terminal.foreground", "F terminal.scrollback"}},
        {"picker", "", "Picker", "About picker.", false, true, {"F picker.shell"}},
        // Any query hides the Favorites card, even when picker fields match.
        {"picker", "shell", "Search results", "1 matching settings", false, false,
         {"H Picker", "F picker.shell"}},
        // Case is ignored; the help text takes part; each run of a section gets its heading.
        {"window", "FONT", "Search results", "3 matching settings", true, false,
         {"H Terminal", "A terminal.font_family", "H Window", "F window.title"}},
        {"window", "  font  ", "Search results", "3 matching settings", true, false,
         {"H Terminal", "A terminal.font_family", "H Window", "F window.title"}},
        // The section takes part through the id; runs that are not adjacent each get a heading.
        {"window", "s", "Search results", "6 matching settings", true, false,
         {"H Window", "F window.columns", "H Terminal", "A terminal.font_family", "H Window",
          "F window.title", "H Picker", "F picker.shell", "H Terminal", "F terminal.scrollback"}},
        // A colour field alone turns the preview on without the appearance card.
        {"window", "foreground", "Search results", "1 matching settings", true, false,
         {"H Terminal", "F terminal.foreground"}},
        // The label takes part: "Font size" is found with its blank.
        {"window", "font size", "Search results", "1 matching settings", true, false,
         {"H Terminal", "A terminal.font_size"}},
        {"window", "nothing like this", "Search results", "0 matching settings", false, false, {}},
        {"clipboard", "", "Clipboard", "About clipboard.", false, false, {}},
    };
    const auto snapshot = SampleSnapshot();
    // Each search also with the texts kept from the searches before it.
    SearchTexts kept;
    for (const auto& c : cases) {
        for (SearchTexts* texts : {static_cast<SearchTexts*>(nullptr), &kept}) {
            SCOPED_TRACE(c.section + " / '" + c.query + "'" + (texts ? " with kept texts" : ""));
            const FormPlan plan = PlanForm(*snapshot, c.section, c.query, testing::TestLabel,
                                           testing::TestSectionDescription, texts);
            EXPECT_EQ(plan.heading, c.heading);
            EXPECT_EQ(plan.description, c.description);
            EXPECT_EQ(plan.showPreview, c.preview);
            EXPECT_EQ(plan.showFavoritesCard, c.favoritesCard);
            EXPECT_EQ(Describe(plan), c.entries);
            EXPECT_EQ(plan.empty(), c.entries.empty());
        }
    }
}

TEST(PlanForm, KeptSearchTextsFollowTheFieldsOfANewSnapshot) {
    SearchTexts kept;
    const auto search = [&](const SettingsSnapshot& snapshot, const std::string& query) {
        return Describe(PlanForm(snapshot, "window", query, testing::TestLabel, testing::TestSectionDescription,
                                 &kept));
    };
    const std::vector<std::string> found = {"H Window", "F window.columns"};
    auto first = MakeSnapshot({MakeField({.section = "window", .key = "columns", .help = std::string("Old.")})});
    EXPECT_EQ(search(*first, "old"), found);
    // The next snapshot's field says something else; the first is gone.
    auto next = MakeSnapshot({MakeField({.section = "window", .key = "columns", .help = std::string("New.")})});
    first.reset();
    EXPECT_EQ(search(*next, "old"), std::vector<std::string>{});
    EXPECT_EQ(search(*next, "new"), found);
}

TEST(PlanForm, AppearanceCardStandsOnceWhereItsFirstFieldIs) {
    const auto snapshot = MakeSnapshot({
        MakeField({.section = "terminal", .key = "shell"}),
        MakeField({.section = "terminal", .key = "theme"}),
        MakeField({.section = "terminal", .key = "line_height"}),
        MakeField({.section = "terminal", .key = "font_weight"}),
    });
    EXPECT_EQ(Describe(Plan(*snapshot, "terminal", "")),
              (std::vector<std::string>{"F terminal.shell", "A terminal.theme"}));
    EXPECT_EQ(Describe(Plan(*snapshot, "terminal", "h")),
              (std::vector<std::string>{"H Terminal", "F terminal.shell", "A terminal.theme"}));
}

TEST(PlanForm, FieldIdsCompareExactly) {
    EXPECT_TRUE(IsFontField("terminal.line_height"));
    EXPECT_FALSE(IsFontField("terminal.theme"));
    EXPECT_FALSE(IsFontField("Terminal.font_size"));
    EXPECT_TRUE(IsAppearanceField("terminal.background"));
    EXPECT_FALSE(IsAppearanceField("terminal.cursor"));
}

TEST(Baseline, HoldsOneStatePerField) {
    const auto snapshot = SampleSnapshot();
    const Baseline baseline = ComputeBaseline(*snapshot);
    ASSERT_EQ(baseline.size(), snapshot->Fields->size());
    EXPECT_EQ(baseline.at("window.columns"), snapshot->Fields->front()->State());
    EXPECT_EQ(CountUnsavedChanges(snapshot.get(), baseline), 0);
}

TEST(Baseline, ABadSnapshotFailsAsAWhole) {
    const auto duplicate = MakeSnapshot({
        MakeField({.section = "window", .key = "a"}),
        MakeField({.section = "window", .key = "a", .input = std::string("other")}),
    });
    EXPECT_THROW(ComputeBaseline(*duplicate), ArgumentError);
    const auto listWithoutItems = MakeSnapshot({
        MakeField({.section = "window", .key = "a"}),
        MakeField({.section = "picker", .key = "args", .type = std::string("arguments")}),
    });
    try {
        ComputeBaseline(*listWithoutItems);
        FAIL();
    } catch (const InvalidDataError& error) {
        EXPECT_EQ(error.Message(), "Missing array items for picker.args.");
    }
}

TEST(CountUnsavedChanges, FollowsTheDraft) {
    const auto snapshot = MakeSnapshot({
        MakeField({.section = "window", .key = "title", .input = std::string("Wexen")}),
        MakeField({.section = "picker", .key = "args", .type = std::string("arguments"),
                   .items = TextArray{std::string("-l"), std::string("-i")}}),
        MakeField({.section = "window", .key = "blur", .type = std::string("boolean"),
                   .input = std::string("false")}),
    });
    const Baseline baseline = ComputeBaseline(*snapshot);
    auto& title = *(*snapshot->Fields)[0];
    auto& args = *(*snapshot->Fields)[1];

    EXPECT_EQ(CountUnsavedChanges(nullptr, baseline), 0);
    title.Input = "Wexen!";
    EXPECT_EQ(CountUnsavedChanges(snapshot.get(), baseline), 1);
    title.Input = "Wexen";
    EXPECT_EQ(CountUnsavedChanges(snapshot.get(), baseline), 0);
    // A reordered list is a change.
    args.Items = TextArray{std::string("-i"), std::string("-l")};
    EXPECT_EQ(CountUnsavedChanges(snapshot.get(), baseline), 1);
    // A list that lost its items cannot give a state: changed, not a failure.
    args.Items.reset();
    EXPECT_EQ(CountUnsavedChanges(snapshot.get(), baseline), 1);

    // A field without a baseline entry counts as changed.
    Baseline partial = baseline;
    partial.erase("window.blur");
    args.Items = TextArray{std::string("-l"), std::string("-i")};
    EXPECT_EQ(CountUnsavedChanges(snapshot.get(), partial), 1);
}

} // namespace
} // namespace wexen::settings
