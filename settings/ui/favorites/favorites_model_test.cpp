// The favorites page's rules without widgets: new names, template copies,
// the search match, the count line and the snapshot checks.
#include "settings/ui/favorites/favorites_model.h"

#include "settings/backend/errors.h"
#include "settings/ui/favorites/favorites_test_support.h"

#include <gtest/gtest.h>

namespace wexen::settings::testing {
namespace {

SettingsFavoriteList Named(std::initializer_list<const char*> names) {
    SettingsFavoriteList favorites;
    std::int64_t id = 1;
    for (const char* name : names)
        favorites.push_back(Favorite(id++, {std::string(name), ""}));
    return favorites;
}

TEST(FavoritesModel, NewFavoriteNameTakesTheFirstFreeNumberIgnoringCaseAndBlanks) {
    struct Case {
        std::initializer_list<const char*> names;
        const char* expected;
    };
    for (const Case& c : {Case{{}, "New favorite"},
                          Case{{"Build"}, "New favorite"},
                          Case{{"New favorite"}, "New favorite 2"},
                          Case{{"New favorite", "  new FAVORITE 2 "}, "New favorite 3"},
                          Case{{"New favorite 2"}, "New favorite"},
                          Case{{" NEW FAVORITE", "New favorite 3"}, "New favorite 2"},
                          Case{{"New favorite", "New favorite 2", "New favorite 3"}, "New favorite 4"}})
        EXPECT_EQ(NewFavoriteName(Named(c.names)), c.expected);
}

TEST(FavoritesModel, CountTextNamesTheFilteredPart) {
    struct Case {
        int count, visible;
        const char* expected;
    };
    for (const Case& c : {Case{0, 0, "0 favorites"}, Case{1, 1, "1 favorite"}, Case{2, 2, "2 favorites"},
                          Case{12, 3, "3 of 12 favorites"}, Case{12, 1, "1 of 12 favorites"},
                          Case{12, 0, "No matching favorites"}})
        EXPECT_EQ(FavoritesCountText(c.count, c.visible).toStdString(), c.expected);
}

TEST(FavoritesModel, TheTemplateCopyOwnsItsKindChoicesAndItems) {
    auto source = FavoriteFields({"T", "", "p", Texts({"a"}), {}});
    const auto copies = CopyFavoriteTemplate(source);
    ASSERT_EQ(copies.size(), source.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_NE(copies[i], source[i]);
        EXPECT_NE(copies[i]->Kind, source[i]->Kind);
        EXPECT_EQ(copies[i]->State(), source[i]->State());
        EXPECT_EQ(copies[i]->Kind->Type, source[i]->Kind->Type);
        EXPECT_EQ(copies[i]->Kind->Choices, source[i]->Kind->Choices);
        EXPECT_EQ(copies[i]->MaximumItems, source[i]->MaximumItems);
        EXPECT_EQ(copies[i]->Help, source[i]->Help);
    }
    copies[3]->Items->push_back(std::string("b"));
    copies[7]->Kind->Choices->clear();
    copies[0]->Input = "changed";
    EXPECT_EQ(source[3]->Items->size(), 1u);
    EXPECT_EQ(source[7]->Kind->Choices->size(), 2u);
    EXPECT_EQ(*source[0]->Input, "T");
    // Absent stays absent.
    EXPECT_FALSE(copies[8]->Items.has_value());
    EXPECT_FALSE(copies[0]->Kind->Choices.has_value());
}

TEST(FavoritesModel, MatchingLooksIntoInputsAndListItemsInAnyCase) {
    const auto favorite = Favorite(1, {"Build", "Compile it", "make", Texts({"--Jobs"}), Texts({"GIT"})});
    for (const char* query : {"", "build", "COMPILE", "mak", "jobs", "git", "inherit"})
        EXPECT_TRUE(FavoriteMatches(*favorite, query)) << query;
    for (const char* query : {"python", "Build it"})
        EXPECT_FALSE(FavoriteMatches(*favorite, query)) << query;
}

TEST(FavoritesModel, PickerSnapshotsNeedEveryPartOfTheirMetadata) {
    const std::string message = "The settings backend omitted its picker configuration metadata.";
    const auto expectRefused = [&](const SettingsSnapshot& snapshot) {
        try {
            ValidatePickerSnapshot(snapshot);
            ADD_FAILURE() << "accepted";
        } catch (const InvalidDataError& error) {
            EXPECT_EQ(error.what(), message);
        }
    };
    EXPECT_NO_THROW(ValidatePickerSnapshot(*ThreeFavorites()));
    expectRefused(*PickerSnapshot({}, 256, "/p", "terminal"));
    expectRefused(*PickerSnapshot({}, 256, "/p", "Picker"));
    expectRefused(*ThreeFavorites(std::nullopt));
    auto noFavorites = ThreeFavorites();
    noFavorites->Favorites.reset();
    expectRefused(*noFavorites);
    const auto noTemplate = std::make_shared<SettingsSnapshot>(6, std::string("/p"), std::nullopt, std::nullopt,
                                                               std::string("picker"), std::nullopt,
                                                               SettingsFavoriteList{}, std::nullopt, 256, std::nullopt);
    expectRefused(*noTemplate);
}

TEST(FavoritesModel, AFavoriteNeedsEveryShownField) {
    auto favorite = Favorite(3, {"A", ""});
    EXPECT_NO_THROW(CheckFavoriteFields(*favorite));
    const auto without = [](std::string_view key) {
        SettingsFieldList fields;
        for (const auto& field : FavoriteFields({"A", ""}))
            if (field->Key != key)
                fields.push_back(field);
        return SettingsFavorite(9, fields);
    };
    for (std::string_view key : {"name", "description", "args", "wait_for_key_on"}) {
        try {
            CheckFavoriteFields(without(key));
            ADD_FAILURE() << key;
        } catch (const InvalidDataError& error) {
            EXPECT_EQ(error.what(), "The settings backend sent favorite 9 without its " + std::string(key) + " field.");
        }
    }
    EXPECT_THROW(CheckFavoriteFields(SettingsFavorite(9, std::nullopt)), InvalidDataError);
    EXPECT_THROW(CheckFavoriteFields(*PickerSnapshot({nullptr})), InvalidDataError);
}

} // namespace
} // namespace wexen::settings::testing
