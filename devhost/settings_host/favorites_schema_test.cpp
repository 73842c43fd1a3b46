/*
 * Runs CheckFavorites on small lists and compares the refusal text, where an empty string means
 * that the list was accepted. The cases start from a valid favorite and overwrite fields by index,
 * so they depend on the same field order as the checks themselves.
 */
#include "devhost/settings_host/favorites_schema.h"

#include <gtest/gtest.h>

namespace wexen::devhost {
namespace {

// A valid favorite; each case changes one field.
FavoriteInputs Favorite(std::string name, std::string program = "make") {
    // The position matters: index 4 is working_directory, 5 tags, 6 platforms, 7 exit_behavior and
    // 8 wait_for_key_on.
    return {{"favorite", "name", std::move(name), {}},
            {"favorite", "description", "", {}},
            {"favorite", "program", std::move(program), {}},
            {"favorite", "args", "", std::vector<std::string>{}},
            {"favorite", "working_directory", "inherit", {}},
            {"favorite", "tags", "", std::vector<std::string>{}},
            {"favorite", "platforms", "[]", {}},
            {"favorite", "exit_behavior", "close", {}},
            {"favorite", "wait_for_key_on", "", std::vector<std::string>{}}};
}

// Turns the exception into its message; an exception of another type is not caught here and fails
// the test.
std::string Refusal(const std::vector<FavoriteInputs>& favorites) {
    try {
        CheckFavorites(favorites);
        return "";
    } catch (const HostError& error) {
        return error.what();
    }
}

TEST(FavoriteRules, ValidFavoritesPass) {
    auto waits = Favorite("Logs");
    waits[7].input = "wait-for-key";
    // The input "[]" only marks the condition as a list; the codes to check are the items.
    waits[8] = {"favorite", "wait_for_key_on", "[]", std::vector<std::string>{"1", "2"}};
    EXPECT_EQ(Refusal({Favorite("  Build  "), waits}), "");
}

TEST(FavoriteRules, RefusalsUseThePickersMessages) {
    auto blankProgram = Favorite("Build", "");
    auto emptyFolder = Favorite("Build");
    emptyFolder[4].input = "";
    auto duplicateTag = Favorite("Build");
    // The second tag keeps its leading space in the message, hence the two spaces in the expected
    // text.
    duplicateTag[5].items = std::vector<std::string>{"Git", " git"};
    auto badPlatform = Favorite("Build");
    badPlatform[6].input = "[\"Windows\"]";
    auto alwaysWithClose = Favorite("Build");
    // "always" and "failure" are separate cases because they lead to differently worded refusals.
    alwaysWithClose[8].input = "always";
    auto failureWithClose = Favorite("Build");
    failureWithClose[8].input = "failure";
    auto duplicateCode = Favorite("Build");
    duplicateCode[7].input = "wait-for-key";
    duplicateCode[8] = {"favorite", "wait_for_key_on", "[]", std::vector<std::string>{"1", "2", "1"}};

    EXPECT_EQ(Refusal({Favorite("   ")}), "favorite name must not be empty");
    EXPECT_EQ(Refusal({Favorite("Build"), Favorite(" build")}), "duplicate favorite name build");
    // Lower-casing turns the last capital sigma into the final form, so both names become "σας".
    EXPECT_EQ(Refusal({Favorite("ΣΑΣ"), Favorite("σας")}), "duplicate favorite name σας");
    // The ß is kept by lower-casing, so "straße" and "strasse" are two names.
    EXPECT_EQ(Refusal({Favorite("Straße"), Favorite("STRASSE")}), "");
    EXPECT_EQ(Refusal({blankProgram}), "favorite Build command is invalid: program must not be empty");
    EXPECT_EQ(Refusal({emptyFolder}), "favorite Build working_directory must not be empty");
    EXPECT_EQ(Refusal({duplicateTag}), "favorite Build contains duplicate tag  git");
    EXPECT_EQ(Refusal({badPlatform}), "favorite Build platform must be one of: windows, linux, macos");
    EXPECT_EQ(Refusal({alwaysWithClose}), "favorite Build: wait_for_key_on requires exit_behavior = \"wait-for-key\"");
    EXPECT_EQ(Refusal({failureWithClose}),
              "favorite Build has an invalid exit policy: wait_for_key_on requires exit_behavior = \"wait-for-key\"");
    EXPECT_EQ(Refusal({duplicateCode}),
              "favorite Build has an invalid exit policy: wait_for_key_on contains duplicate exit code 1");
}

TEST(FavoriteRules, TheMaximumNumberIsEnforced) {
    std::vector<FavoriteInputs> favorites;
    // The names run from F0 to F255, so no duplicate gets in the way of the count.
    for (int i = 0; i < kMaximumFavorites; ++i) favorites.push_back(Favorite("F" + std::to_string(i)));
    EXPECT_EQ(Refusal(favorites), "");
    // The added entry also has a blank name; getting the message about the count shows that the
    // count is checked first.
    favorites.push_back(Favorite("   "));
    EXPECT_EQ(Refusal(favorites), "favorites exceed the maximum of 256 entries");
}

} // namespace
} // namespace wexen::devhost
