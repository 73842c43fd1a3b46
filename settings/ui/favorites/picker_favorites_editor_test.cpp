// The favorites page on the offscreen platform with snapshots made in code:
// the list, selection, edits through the real cards, add up to the maximum,
// remove, reorder, the search filter and the unsaved-change value.
#include "settings/ui/favorites/picker_favorites_editor.h"

#include "settings/backend/backend_json.h"
#include "settings/backend/errors.h"
#include "settings/ui/favorites/favorites_model.h"
#include "settings/ui/favorites/favorites_test_support.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace wexen::settings::testing {
namespace {

using Ids = std::vector<std::string>;

class FavoritesPage : public ::testing::Test {
protected:
    void SetUp() override { FavoritesApp(); }

    void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void Click(const char* id) {
        auto* button = page.Find<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
        Flush();
    }
    bool Enabled(const char* id) const { return page.Find<QWidget>(id)->isEnabled(); }
    void Select(const char* id) {
        page.items->setCurrentItem(page.Item(id));
        Flush();
    }
    QLineEdit* Box(const char* key) const { return page.Box(key); }

    PageHost page;
};

TEST_F(FavoritesPage, BeforeTheFirstLoadThePageIsEmptyAndClean) {
    EXPECT_EQ(page.navigationView->objectName(), "FavoritesNavigation");
    EXPECT_EQ(page.editor->View()->objectName(), "FavoriteDetailsScroll");
    EXPECT_EQ(page.editor->Snapshot(), nullptr);
    EXPECT_FALSE(page.editor->Dirty());
    EXPECT_EQ(page.CountText(), "");
    EXPECT_EQ(page.Find<QLabel>("PickerFileName")->text(), "");
    EXPECT_EQ(page.Find<QLabel>("PickerFilePath")->text(), "");
    for (const char* id : {"AddFavorite", "RemoveFavorite", "MoveFavoriteUp", "MoveFavoriteDown"})
        EXPECT_FALSE(Enabled(id)) << id;
    page.editor->Render("x"); // nothing to render yet
    EXPECT_EQ(page.items->count(), 0);
}

TEST_F(FavoritesPage, LoadListsTheFavoritesAndShowsTheFirstInThreeCards) {
    page.editor->Load(ThreeFavorites());
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-2", "Favorite-3"}));
    EXPECT_EQ(page.SelectedId(), "Favorite-1");
    EXPECT_EQ(page.ItemName(page.Item("Favorite-2")), "System monitor");
    EXPECT_EQ(page.Item("Favorite-2")->data(Qt::AccessibleTextRole).toString(), "System monitor");
    EXPECT_EQ(page.Item("Favorite-2")->data(PickerFavoritesEditor::kGlyphRole).toUInt(), 0xE113u);
    // A description line only where there is a description.
    EXPECT_NE(page.items->itemWidget(page.Item("Favorite-1"))->findChild<QLabel*>("FavoriteListDescription"), nullptr);
    EXPECT_EQ(page.items->itemWidget(page.Item("Favorite-2"))->findChild<QLabel*>("FavoriteListDescription"), nullptr);

    EXPECT_EQ(page.heading->text(), "Build");
    EXPECT_EQ(page.CardTitles(), (Ids{"Details", "Launch", "Availability & exit"}));
    for (const char* id : {"favorite.name", "favorite.description", "favorite.program", "favorite.args.Editor",
                           "favorite.working_directory", "favorite.tags.Editor", "favorite.platforms.Editor",
                           "favorite.exit_behavior", "favorite.wait_for_key_on.Editor"})
        EXPECT_NE(page.Find<QWidget>(id), nullptr) << id;
    EXPECT_EQ(Box("program")->text(), "make");

    EXPECT_EQ(page.CountText(), "3 favorites");
    EXPECT_EQ(page.Find<QLabel>("PickerFileName")->text(), "picker.wexen.toml");
    EXPECT_EQ(page.Find<QLabel>("PickerFilePath")->text(), "/home/user/.config/wexen/picker.wexen.toml");
    EXPECT_EQ(page.Find<QLineEdit>("PickerConfigPath")->text(), "/home/user/.config/wexen/picker.wexen.toml");
    EXPECT_FALSE(page.editor->Dirty());
    EXPECT_EQ(page.editor->NextId(), -1);
    EXPECT_TRUE(Enabled("AddFavorite"));
    EXPECT_TRUE(Enabled("RemoveFavorite"));
    EXPECT_FALSE(Enabled("MoveFavoriteUp"));
    EXPECT_TRUE(Enabled("MoveFavoriteDown"));
}

TEST_F(FavoritesPage, NamesAreShownUntrimmedAndAnEmptyOneAsUnnamed) {
    page.editor->Load(PickerSnapshot({Favorite(4, {std::string(), ""}), Favorite(5, {std::nullopt, ""}),
                                      Favorite(6, {std::string("   "), ""})}));
    EXPECT_EQ(page.ItemName(page.Item("Favorite-4")), "(unnamed favorite)");
    EXPECT_EQ(page.ItemName(page.Item("Favorite-5")), "(unnamed favorite)");
    EXPECT_EQ(page.ItemName(page.Item("Favorite-6")), "   ");
    EXPECT_EQ(page.heading->text(), "(unnamed favorite)");
    EXPECT_EQ(page.CountText(), "3 favorites");
}

TEST_F(FavoritesPage, SelectingAnotherFavoriteShowsItsFields) {
    page.editor->Load(ThreeFavorites());
    Select("Favorite-3");
    EXPECT_EQ(page.heading->text(), "Python");
    EXPECT_EQ(Box("program")->text(), "python3");
    EXPECT_TRUE(Enabled("MoveFavoriteUp"));
    EXPECT_FALSE(Enabled("MoveFavoriteDown"));
    EXPECT_EQ(page.statusChanges, 0); // selecting changes nothing
    EXPECT_FALSE(page.editor->Dirty());
}

TEST_F(FavoritesPage, EditsReachTheDraftTheListAndTheHeadingAndEditingBackIsClean) {
    page.editor->Load(ThreeFavorites());
    Box("name")->setText("Build all");
    EXPECT_EQ(page.ItemName(page.Item("Favorite-1")), "Build all");
    EXPECT_EQ(page.Item("Favorite-1")->data(Qt::AccessibleTextRole).toString(), "Build all");
    EXPECT_EQ(page.heading->text(), "Build all");
    EXPECT_GT(page.statusChanges, 0);
    EXPECT_TRUE(page.editor->Dirty());
    EXPECT_EQ(*FavoriteField(*page.editor->Snapshot()->Favorites->front(), "name")->Input, "Build all");

    Box("name")->setText("Build");
    EXPECT_FALSE(page.editor->Dirty());

    // A list item added through the arguments editor counts as well.
    Click("favorite.args.AddItem");
    EXPECT_TRUE(page.editor->Dirty());
}

TEST_F(FavoritesPage, AddCopiesTheTemplateWithTheNextFreeNameAndANegativeId) {
    page.editor->Load(PickerSnapshot({Favorite(1, {std::string("New favorite"), ""}),
                                      Favorite(2, {std::string("  new FAVORITE 2 "), ""})}));
    page.editor->Render("new");
    page.expanded = false;
    Click("AddFavorite");

    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-2", "Favorite--1"}));
    EXPECT_EQ(page.SelectedId(), "Favorite--1");
    EXPECT_EQ(page.heading->text(), "New favorite 3");
    EXPECT_EQ(Box("name")->text(), "New favorite 3");
    EXPECT_EQ(page.searchClears, 1);
    EXPECT_EQ(page.editor->Query(), "");
    EXPECT_EQ(page.paneCloses, 1);
    EXPECT_EQ(page.CountText(), "3 favorites");
    EXPECT_EQ(page.editor->NextId(), -2);
    EXPECT_TRUE(page.editor->Dirty());

    // The copy is the favorite's own: editing it leaves the template alone.
    Box("program")->setText("htop");
    EXPECT_EQ(*FavoriteField(*page.editor->Snapshot()->Favorites->back(), "program")->Input, "htop");
    const auto& templateFields = *page.editor->Snapshot()->FavoriteTemplate;
    EXPECT_EQ(*templateFields[2]->Input, "");

    page.expanded = true;
    Click("AddFavorite");
    EXPECT_EQ(page.SelectedId(), "Favorite--2");
    EXPECT_EQ(page.heading->text(), "New favorite 4");
    EXPECT_EQ(page.paneCloses, 1);

    // Removing what was added makes the page clean again.
    Click("RemoveFavorite");
    Select("Favorite--1");
    Click("RemoveFavorite");
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-2"}));
    EXPECT_FALSE(page.editor->Dirty());
}

TEST_F(FavoritesPage, AddStopsAtTheMaximum) {
    page.editor->Load(ThreeFavorites(4));
    EXPECT_TRUE(Enabled("AddFavorite"));
    Click("AddFavorite");
    EXPECT_EQ(page.items->count(), 4);
    EXPECT_FALSE(Enabled("AddFavorite"));
    page.editor->Add(); // at the maximum: nothing
    EXPECT_EQ(page.items->count(), 4);
    EXPECT_EQ(page.editor->NextId(), -2);

    page.editor->Load(ThreeFavorites(3));
    EXPECT_FALSE(Enabled("AddFavorite"));
    page.editor->Load(ThreeFavorites(0));
    EXPECT_FALSE(Enabled("AddFavorite"));
}

TEST_F(FavoritesPage, RemoveSelectsTheNextAndTheLastLeavesTheEmptyPage) {
    page.editor->Load(ThreeFavorites());
    Select("Favorite-2");
    Click("RemoveFavorite");
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-3"}));
    EXPECT_EQ(page.SelectedId(), "Favorite-3");
    EXPECT_EQ(page.CountText(), "2 favorites");
    EXPECT_TRUE(page.editor->Dirty());

    Click("RemoveFavorite"); // the last one: the one before it follows
    EXPECT_EQ(page.SelectedId(), "Favorite-1");
    EXPECT_EQ(page.CountText(), "1 favorite");
    Click("RemoveFavorite");
    EXPECT_EQ(page.items->count(), 0);
    EXPECT_EQ(page.heading->text(), "Picker favorites");
    EXPECT_EQ(page.heading->toolTip(), "");
    EXPECT_EQ(page.EmptyText(), "No favorites yet. Add a favorite to get started.");
    EXPECT_EQ(page.CountText(), "0 favorites");
    for (const char* id : {"RemoveFavorite", "MoveFavoriteUp", "MoveFavoriteDown"})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled("AddFavorite"));
}

TEST_F(FavoritesPage, MoveSwapsNeighboursKeepsTheSelectionAndMovingBackIsClean) {
    page.editor->Load(ThreeFavorites());
    page.editor->Move(-1); // the first cannot go up
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-2", "Favorite-3"}));
    EXPECT_FALSE(page.editor->Dirty());

    Click("MoveFavoriteDown");
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-2", "Favorite-1", "Favorite-3"}));
    EXPECT_EQ(page.SelectedId(), "Favorite-1");
    EXPECT_EQ((*page.editor->Snapshot()->Favorites)[1]->Id, 1);
    EXPECT_TRUE(page.editor->Dirty());
    Click("MoveFavoriteDown");
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-2", "Favorite-3", "Favorite-1"}));
    EXPECT_FALSE(Enabled("MoveFavoriteDown"));
    page.editor->Move(+1); // the last cannot go down
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-2", "Favorite-3", "Favorite-1"}));

    Click("MoveFavoriteUp");
    Click("MoveFavoriteUp");
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-2", "Favorite-3"}));
    EXPECT_FALSE(page.editor->Dirty());
}

TEST_F(FavoritesPage, TheSearchFiltersByInputsAndListItemsInAnyCase) {
    page.editor->Load(ThreeFavorites());
    const auto visible = [this] {
        Ids ids;
        for (int row = 0; row < page.items->count(); ++row)
            if (!page.items->item(row)->isHidden())
                ids.push_back(page.ItemIds()[row]);
        return ids;
    };
    page.editor->Render("PYTHON3");
    EXPECT_EQ(visible(), (Ids{"Favorite-3"}));
    EXPECT_EQ(page.CountText(), "1 of 3 favorites");
    EXPECT_EQ(page.SelectedId(), "Favorite-3"); // the selection follows what is shown

    page.editor->Render("admin"); // a tag
    EXPECT_EQ(visible(), (Ids{"Favorite-2"}));
    page.editor->Render("-J"); // an argument
    EXPECT_EQ(visible(), (Ids{"Favorite-1"}));
    page.editor->Render("no such thing");
    EXPECT_EQ(visible(), Ids{});
    EXPECT_EQ(page.CountText(), "No matching favorites");

    // Nothing shown, nothing selected: the empty page names the search.
    EXPECT_EQ(page.SelectedId(), "");
    EXPECT_EQ(page.EmptyText(), "No favorites match your search.");
    page.editor->Render("");
    EXPECT_EQ(page.SelectedId(), "Favorite-1");
    EXPECT_EQ(page.EmptyText(), "");
}

// What the search hides is never selected, removed or moved: Remove and the
// moves act only on the favorites the person sees.
TEST_F(FavoritesPage, RemoveAndTheMovesActOnlyOnWhatTheSearchShows) {
    const auto snapshot = [] {
        return PickerSnapshot({Favorite(1, {"Build", "", "make"}), Favorite(2, {"Remote shell", "", "ssh"}),
                               Favorite(3, {"Python REPL", "", "python3"}), Favorite(4, {"Remote logs", "", "ssh"}),
                               Favorite(5, {"Top", "", "top"})});
    };
    const auto actions = [this] {
        return std::vector<bool>{Enabled("RemoveFavorite"), Enabled("MoveFavoriteUp"), Enabled("MoveFavoriteDown")};
    };
    using Flags = std::vector<bool>;

    // The search hides the selected favorite: the selection moves to the first one shown.
    page.editor->Load(snapshot());
    EXPECT_EQ(page.SelectedId(), "Favorite-1");
    page.editor->Render("remote");
    EXPECT_EQ(page.SelectedId(), "Favorite-2");
    EXPECT_EQ(page.heading->text(), "Remote shell");
    EXPECT_EQ(actions(), (Flags{true, false, true}));

    // Move down passes the hidden "Python REPL", which stays where it is.
    Click("MoveFavoriteDown");
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-4", "Favorite-3", "Favorite-2", "Favorite-5"}));
    EXPECT_EQ(page.SelectedId(), "Favorite-2");
    EXPECT_EQ(actions(), (Flags{true, true, false}));
    page.editor->Move(+1); // nothing shown below it
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-4", "Favorite-3", "Favorite-2", "Favorite-5"}));
    Click("MoveFavoriteUp");
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-2", "Favorite-3", "Favorite-4", "Favorite-5"}));
    EXPECT_FALSE(page.editor->Dirty());

    // Remove takes the selected, shown favorite and selects the next one shown.
    Click("RemoveFavorite");
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-3", "Favorite-4", "Favorite-5"}));
    EXPECT_EQ(page.SelectedId(), "Favorite-4");
    EXPECT_EQ(page.CountText(), "1 of 4 favorites");
    // The last one shown: nothing is left to select, and nothing more to remove.
    Click("RemoveFavorite");
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-3", "Favorite-5"}));
    EXPECT_EQ(page.SelectedId(), "");
    EXPECT_EQ(page.EmptyText(), "No favorites match your search.");
    EXPECT_EQ(actions(), (Flags{false, false, false}));
    page.editor->Remove();
    page.editor->Move(-1);
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-1", "Favorite-3", "Favorite-5"}));

    // After the last one shown the one shown before it is selected; else the next one.
    page.editor->Load(snapshot());
    page.editor->Render("remote");
    Select("Favorite-4");
    Click("RemoveFavorite");
    EXPECT_EQ(page.SelectedId(), "Favorite-2");
    page.editor->Render("");
    Select("Favorite-3");
    Click("RemoveFavorite");
    EXPECT_EQ(page.SelectedId(), "Favorite-5");
}

TEST_F(FavoritesPage, ALoadAfterASaveKeepsTheSelectionByNameAndIsClean) {
    page.editor->Load(ThreeFavorites());
    Select("Favorite-3");
    Click("AddFavorite");
    Select("Favorite-3");
    Box("description")->setText("Changed");
    ASSERT_TRUE(page.editor->Dirty());

    // The backend gives the favorites new ids, in a new order.
    page.editor->Load(PickerSnapshot({Favorite(10, {"New favorite", ""}), Favorite(11, {"Python", "Changed"}),
                                      Favorite(12, {"Build", ""})}));
    EXPECT_EQ(page.ItemIds(), (Ids{"Favorite-10", "Favorite-11", "Favorite-12"}));
    EXPECT_EQ(page.SelectedId(), "Favorite-11");
    EXPECT_EQ(Box("description")->text(), "Changed");
    EXPECT_FALSE(page.editor->Dirty());
    EXPECT_EQ(page.editor->NextId(), -1);
    Click("AddFavorite");
    EXPECT_EQ(page.SelectedId(), "Favorite--1");
}

TEST_F(FavoritesPage, ASnapshotThePageCannotTakeChangesNothing) {
    page.editor->Load(ThreeFavorites());
    Box("name")->setText("Draft");
    const auto before = page.editor->Snapshot();

    auto notPicker = PickerSnapshot({}, 256, "/x/wexen.toml", "terminal");
    auto noMaximum = ThreeFavorites(std::nullopt);
    auto missingKey = PickerSnapshot({std::make_shared<SettingsFavorite>(7, SettingsFieldList{
                                                                               MakeFavoriteField("name", "text", std::string("A"))})});
    auto noItems = ThreeFavorites();
    FavoriteField(*noItems->Favorites->front(), "args")->Items.reset();
    struct Case {
        std::shared_ptr<SettingsSnapshot> snapshot;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {notPicker, "The settings backend omitted its picker configuration metadata."},
             {noMaximum, "The settings backend omitted its picker configuration metadata."},
             {missingKey, "The settings backend sent favorite 7 without its description field."},
             {noItems, "Missing array items for favorite.args."}}) {
        try {
            page.editor->Load(c.snapshot);
            ADD_FAILURE() << "loaded: " << c.message;
        } catch (const InvalidDataError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_EQ(page.editor->Snapshot(), before);
        EXPECT_EQ(page.heading->text(), "Draft");
        EXPECT_TRUE(page.editor->Dirty());
    }
}

TEST_F(FavoritesPage, TheStateIsTheCodecsJsonOfEveryFavoriteAndDirtyNeverThrows) {
    auto snapshot = PickerSnapshot({Favorite(1, {"A", "", "a", Texts({"x"}), {}})});
    page.editor->Load(snapshot);
    std::vector<FavoriteInput> expected;
    std::vector<FieldInput> fields;
    for (const auto& field : *snapshot->Favorites->front()->Fields)
        fields.push_back(field->ToInput());
    expected.push_back(FavoriteInput{1, fields});
    EXPECT_EQ(page.editor->Baseline(), BackendJsonContext::EncodeFavoriteInputArray(expected));
    EXPECT_NE(page.editor->Baseline().find("\"items\":[\"x\"]"), std::string::npos);

    // A field whose save form cannot be made counts as a change.
    FavoriteField(*snapshot->Favorites->front(), "args")->Items.reset();
    EXPECT_TRUE(page.editor->Dirty());
}

TEST_F(FavoritesPage, OpenConfigHidesTheFlyoutAndStartsTheSwitchWithTheTypedPath) {
    page.editor->Load(ThreeFavorites());
    auto* box = page.Find<QLineEdit>("PickerConfigPath");
    box->setText("other.toml");
    Click("ChangePickerFile"); // opening the flyout restores the current file
    EXPECT_EQ(box->text(), "/home/user/.config/wexen/picker.wexen.toml");
    EXPECT_TRUE(page.Find<QWidget>("PickerFileFlyout")->isVisible());
    box->setText("other.toml");
    Click("OpenPickerConfig");
    EXPECT_FALSE(page.Find<QWidget>("PickerFileFlyout")->isVisible());
    EXPECT_EQ(page.switchedTo, (Ids{"other.toml"}));
}

TEST_F(FavoritesPage, TheFooterButtonsCarryTheirNamesAndGlyphs) {
    struct Button {
        const char* id;
        const char* name;
        uint glyph;
    };
    for (const Button& b : {Button{"MoveFavoriteUp", "Move favorite up", 0xE74A},
                            Button{"MoveFavoriteDown", "Move favorite down", 0xE74B},
                            Button{"RemoveFavorite", "Remove favorite", 0xE74D}}) {
        auto* button = page.Find<QToolButton>(b.id);
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->accessibleName(), b.name);
        EXPECT_EQ(button->toolTip(), b.name);
        EXPECT_EQ(button->property("glyph").toUInt(), b.glyph);
    }
    EXPECT_EQ(page.Find<QPushButton>("AddFavorite")->text(), "Add favorite");
    EXPECT_EQ(page.Find<QPushButton>("ChangePickerFile")->text(), "Change file");
    EXPECT_EQ(page.Find<QPushButton>("OpenPickerConfig")->text(), "Open config");
    auto* box = page.Find<QLineEdit>("PickerConfigPath");
    EXPECT_EQ(box->placeholderText(), "picker.wexen.toml path");
    EXPECT_EQ(box->accessibleName(), "Picker favorites file");
}

TEST_F(FavoritesPage, TextsFromTheFileAreNeverReadAsMarkup) {
    page.editor->Load(PickerSnapshot({Favorite(1, {"<b>bold</b>", "<img src=x>"})}, 256, "/tmp/<i>x</i>.toml"));
    EXPECT_EQ(page.ItemName(page.Item("Favorite-1")), "<b>bold</b>");
    for (QLabel* label : page.window->findChildren<QLabel*>()) {
        if (label->text().contains('<')) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
    EXPECT_FALSE(page.heading->toolTip().contains("<b>"));
    EXPECT_TRUE(page.heading->toolTip().contains("&lt;b&gt;"));
}

} // namespace
} // namespace wexen::settings::testing
