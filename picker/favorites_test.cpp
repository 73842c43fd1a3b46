#include "picker/favorites.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace wexen::picker {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "wexen-favorites-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

    fs::path write(const fs::path& relative, std::string_view text) const {
        fs::path file = path_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    fs::path path_;
};

std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// `count` TOML string literals: "a0", "a1", ...
std::string string_list(std::size_t count, std::string_view prefix = "a") {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i)
        out += (i ? ", \"" : "\"") + std::string(prefix) + std::to_string(i) + "\"";
    return out + "]";
}

std::string favorites_named(std::size_t count, std::string_view first_name = "") {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = i == 0 && !first_name.empty() ? std::string(first_name) : "f" + std::to_string(i);
        out += "[[favorites]]\nname = \"" + name + "\"\nprogram = \"p\"\n";
    }
    return out;
}

std::vector<std::string> names_f(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
        names.push_back("f" + std::to_string(i));
    return names;
}

std::string favorite(std::string_view more) { return "[[favorites]]\nname = \"Build\"\nprogram = \"make\"\n" + std::string(more) + "\n"; }

struct Case {
    const char* what;
    std::string toml;
    std::string status; // empty: accepted
    enum Match { Exact, Prefix, Contains } match = Exact;
    std::vector<std::string> listed = {};
};

class FavoritesFile : public ::testing::Test {
protected:
    LoadedFavorites load(std::string_view text) { return load_favorites(dir.write("picker.wexen.toml", text)); }

    void check(const Case& c) {
        LoadedFavorites loaded = load(c.toml);
        if (c.status.empty()) {
            EXPECT_EQ(loaded.status, std::nullopt) << c.what;
            std::vector<std::string> names;
            for (const Favorite& f : loaded.favorites)
                names.push_back(f.name);
            EXPECT_EQ(names, c.listed) << c.what;
            return;
        }
        ASSERT_TRUE(loaded.status) << c.what;
        EXPECT_TRUE(loaded.favorites.empty()) << c.what;
        const std::string& status = *loaded.status;
        switch (c.match) {
        case Case::Exact: EXPECT_EQ(status, c.status) << c.what; break;
        case Case::Prefix: EXPECT_TRUE(status.starts_with(c.status)) << c.what << ": " << status; break;
        case Case::Contains: EXPECT_NE(status.find(c.status), std::string::npos) << c.what << ": " << status; break;
        }
    }

    TempDir dir;
};

TEST_F(FavoritesFile, VersionsAndDecoding) {
    const std::string parse = "failed to parse " + (dir.path() / "picker.wexen.toml").string() + ": ";
    const Case cases[] = {
        {"empty file", "", ""},
        {"comments only", "# nothing\n# here\n", ""},
        {"no version", favorites_named(1, "Build"), "", Case::Exact, {"Build"}},
        {"version 1", "version = 1\n" + favorites_named(1, "Build"), "", Case::Exact, {"Build"}},
        {"version 2", "version = 2\n", "unsupported picker configuration version 2"},
        {"version 0", "version = 0\n", "unsupported picker configuration version 0"},
        {"version 70000", "version = 70000\n", parse, Case::Prefix},
        {"version as text", "version = \"1\"\n", parse, Case::Prefix},
        {"version as float", "version = 1.0\n", parse, Case::Prefix},
        {"top-level key", "colour = 1\n", "`colour`", Case::Contains},
        {"key in a favorite", favorite("shell = true"), "`shell`", Case::Contains},
        {"key twice", favorite("program = \"again\""), parse, Case::Prefix},
        {"syntax error shows the line", "version = = 1\n", "1 | version = = 1", Case::Contains},
        {"args as a string", favorite("args = \"-j\""), parse, Case::Prefix},
        {"number in args", favorite("args = [\"a\", 1]"), parse, Case::Prefix},
        {"table as a name", "[[favorites]]\nname = { a = 1 }\n", parse, Case::Prefix},
        {"unknown exit_behavior", favorite("exit_behavior = \"Close\""), "`close`, `wait-for-key`", Case::Contains},
        {"inline tables over lines",
         "favorites = [\n  {\n    name = \"A\",\n    program = \"a\",\n  },\n  { name = \"B\", program = \"b\" },\n]\n", "",
         Case::Exact, {"A", "B"}},
        {"array form", "favorites = [[\"Build\", \"\", \"make\", [\"-j\"]]]\n", "", Case::Exact, {"Build"}},
        {"array form, ten elements",
         "favorites = [[\"Build\", \"\", \"make\", [], \"inherit\", [], [], \"wait-for-key\", \"always\", 99]]\n", "",
         Case::Exact, {"Build"}},
        {"array form, wrong type", "favorites = [[\"Build\", \"\", 5]]\n", parse, Case::Prefix},
        // Files on which the packaged toml++ asserted or reached undefined behaviour.
        {"[ then a line feed", "[\n", parse + "TOML parse error at line 1, column 2\n", Case::Prefix},
        {"table named .", "[.]\nk = 1\n", parse + "TOML parse error at line 1, column 2\n", Case::Prefix},
        {"time without an hour", "u=1987-07-05T:", parse + "TOML parse error at line 1, column 14\n", Case::Prefix},
        {"array closed by a brace", "i=[}", parse + "TOML parse error at line 1, column 4\n", Case::Prefix},
        {"date then a number", "d=2024-02-21 1 ", parse + "TOML parse error at line 1, column 3\n", Case::Prefix},
        {"U+00E9 where a key begins", "\xc3\xa9=1", parse + "TOML parse error at line 1, column 1\n", Case::Prefix},
        {"U+FB50 where a key begins", "\xef\xad\x90=1", parse + "TOML parse error at line 1, column 1\n",
         Case::Prefix},
        {"U+00A7 after a value", "[[favorites]]\nname = \"Build\"\xc2\xa7\nprogram = \"x\"\n",
         parse + "TOML parse error at line 2, column 15\n", Case::Prefix},
        {"quoted non-ASCII key", "\"\xc3\xa9\" = 1\n", "unknown field `\xc3\xa9`", Case::Contains},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(FavoritesFile, ArrayFormTakesValuesInSchemaOrder) {
    LoadedFavorites loaded = load("favorites = [[\"Build\", \"\", \"make\", [\"-j\"]]]\n");
    ASSERT_EQ(loaded.favorites.size(), 1u);
    Favorite expected = default_favorite();
    expected.name = "Build";
    expected.program = "make";
    expected.args = {"-j"};
    EXPECT_EQ(loaded.favorites[0], expected);
}

TEST_F(FavoritesFile, WaitForKeyOnIsAPresetOrExitCodes) {
    const std::string untagged = "data did not match any variant of untagged enum WaitForKeyCondition";
    const Case cases[] = {
        {"Always", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = \"Always\""), untagged, Case::Contains},
        {"other word", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = \"never\""), untagged, Case::Contains},
        {"bare integer", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = 1"), untagged, Case::Contains},
        {"float", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = 1.0"), untagged, Case::Contains},
        {"negative code", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = [-1]"), untagged, Case::Contains},
        {"float code", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = [1.0]"), untagged, Case::Contains},
        {"string code", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = [\"1\"]"), untagged, Case::Contains},
        {"code above 32 bits", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = [4294967296]"), untagged,
         Case::Contains},
        {"largest code", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = [0, 4294967295]"), "",
         Case::Exact, {"Build"}},
        {"empty codes", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = []"), "", Case::Exact, {"Build"}},
        {"wait-for-key alone", favorite("exit_behavior = \"wait-for-key\""), "", Case::Exact, {"Build"}},
        {"always without exit_behavior", favorite("wait_for_key_on = \"always\""),
         "favorite Build: wait_for_key_on requires exit_behavior = \"wait-for-key\""},
        {"failure with close", favorite("wait_for_key_on = \"failure\""),
         "favorite Build has an invalid exit policy: wait_for_key_on requires exit_behavior = \"wait-for-key\""},
        {"codes with close", favorite("exit_behavior = \"close\"\nwait_for_key_on = [1]"),
         "favorite Build has an invalid exit policy: wait_for_key_on requires exit_behavior = \"wait-for-key\""},
        {"duplicate code", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = [1, 2, 1]"),
         "favorite Build has an invalid exit policy: wait_for_key_on contains duplicate exit code 1"},
        {"256 codes", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = [" + repeat("7, ", 255) + "7]"),
         "favorite Build has an invalid exit policy: wait_for_key_on contains duplicate exit code 7"},
        {"257 codes", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = [" + repeat("7, ", 256) + "7]"),
         "favorite Build has an invalid exit policy: wait_for_key_on exceeds 256 exit codes"},
    };
    for (const Case& c : cases)
        check(c);

    std::string distinct;
    for (int i = 0; i < 256; ++i)
        distinct += (i ? ", " : "") + std::to_string(i);
    check({"256 distinct codes", favorite("exit_behavior = \"wait-for-key\"\nwait_for_key_on = [" + distinct + "]"), "",
           Case::Exact, {"Build"}});
}

TEST_F(FavoritesFile, ValidationStepsAndTheirMessages) {
    const std::string spaces300(300, ' ');
    const Case cases[] = {
        {"256 favorites", favorites_named(256), "", Case::Exact, names_f(256)},
        {"257 favorites, first also invalid", favorites_named(257, "   "), "favorites exceed the maximum of 256 entries"},
        {"name of spaces", "[[favorites]]\nname = \"   \"\nprogram = \"p\"\n", "favorite name must not be empty"},
        {"name of 300 spaces", "[[favorites]]\nname = \"" + spaces300 + "\"\n", "favorite name must not be empty"},
        {"missing name", "[[favorites]]\nprogram = \"p\"\n", "favorite name must not be empty"},
        {"name of 256 bytes", "[[favorites]]\nname = \"" + std::string(256, 'n') + "\"\nprogram = \"p\"\n", "",
         Case::Exact, {std::string(256, 'n')}},
        {"padded name counts its blanks",
         "[[favorites]]\nname = \"  Build  " + std::string(249, 'x') + "\"\nprogram = \"p\"\n",
         "favorite Build  " + std::string(249, 'x') + " name exceeds 256 UTF-8 bytes"},
        {"padded name is trimmed in messages", "[[favorites]]\nname = \"  Build  \"\n",
         "favorite Build command is invalid: program must not be empty"},
        {"description of 1025 bytes", favorite("description = \"" + std::string(1025, 'd') + "\""),
         "favorite Build description exceeds 1024 UTF-8 bytes"},
        {"description of 1024 bytes", favorite("description = \"" + std::string(1024, 'd') + "\""), "", Case::Exact,
         {"Build"}},
        {"Build and build", favorite("") + "[[favorites]]\nname = \" build\"\nprogram = \"p\"\n",
         "duplicate favorite name build"},
        {"final sigma", "[[favorites]]\nname = \"ΣΑΣ\"\nprogram = \"p\"\n[[favorites]]\nname = \"σας\"\nprogram = \"p\"\n",
         "duplicate favorite name σας"},
        {"sharp s is not folded",
         "[[favorites]]\nname = \"Straße\"\nprogram = \"p\"\n[[favorites]]\nname = \"STRASSE\"\nprogram = \"p\"\n", "",
         Case::Exact, {"Straße", "STRASSE"}},
        {"program of one space", "[[favorites]]\nname = \"Build\"\nprogram = \" \"\n", "", Case::Exact, {"Build"}},
        {"empty program", "[[favorites]]\nname = \"Build\"\nprogram = \"\"\n",
         "favorite Build command is invalid: program must not be empty"},
        {"program of 4097 bytes", "[[favorites]]\nname = \"Build\"\nprogram = \"" + std::string(4097, 'p') + "\"\n",
         "favorite Build command is invalid: program exceeds 4096 bytes"},
        {"256 arguments", favorite("args = " + string_list(256)), "", Case::Exact, {"Build"}},
        {"257 arguments", favorite("args = " + string_list(257)),
         "favorite Build command is invalid: command exceeds 256 arguments"},
        {"argument of 16384 bytes", favorite("args = [\"" + std::string(16384, 'a') + "\"]"), "", Case::Exact, {"Build"}},
        {"argument of 16385 bytes", favorite("args = [\"" + std::string(16385, 'a') + "\"]"),
         "favorite Build command is invalid: command argument exceeds 16384 bytes"},
        {"empty working_directory", favorite("working_directory = \"\""),
         "favorite Build working_directory must not be empty"},
        {"working_directory of 4097 bytes", favorite("working_directory = \"" + std::string(4097, 'w') + "\""),
         "favorite Build working_directory exceeds 4096 UTF-8 bytes"},
        {"32 tags", favorite("tags = " + string_list(32)), "", Case::Exact, {"Build"}},
        {"33 tags", favorite("tags = " + string_list(33)), "favorite Build exceeds 32 tags"},
        {"tag of one space", favorite("tags = [\"a\", \" \"]"), "favorite Build tags must not be empty"},
        {"tag of 65 bytes", favorite("tags = [\"" + std::string(65, 't') + "\"]"),
         "favorite Build tag exceeds 64 UTF-8 bytes"},
        {"Git and git", favorite("tags = [\"Git\", \" git\"]"), "favorite Build contains duplicate tag  git"},
        {"tag checks run per tag", favorite("tags = [\"a\", \"A\", \" \"]"), "favorite Build contains duplicate tag A"},
        {"Windows", favorite("platforms = [\"Windows\"]"), "favorite Build platform must be one of: windows, linux, macos"},
        {"linux twice", favorite("platforms = [\"linux\", \"linux\"]"), "favorite Build contains duplicate platform linux"},
        {"bad entry for another platform empties the list",
         favorite("") + "[[favorites]]\nname = \"Mac\"\nprogram = \"\"\nplatforms = [\"macos\"]\n",
         "favorite Mac command is invalid: program must not be empty"},
    };
    for (const Case& c : cases)
        check(c);
}

// A platform word other than the one this build lists.
constexpr std::string_view kOtherPlatform = kListedPlatform == "windows" ? "macos" : "windows";

TEST(PlatformFilter, KeepsUnmarkedFavoritesAndThoseOfThisPlatform) {
#if defined(__linux__)
    EXPECT_EQ(kListedPlatform, "linux");
#endif
    const std::string here(kListedPlatform), other(kOtherPlatform);
    const std::string third = here != "linux" && other != "linux" ? "linux" : "macos";
    struct Case {
        const char* name;
        std::vector<std::string> platforms;
        bool kept;
    };
    const Case cases[] = {
        {"unmarked", {}, true},
        {"this platform", {here}, true},
        {"another platform", {other}, false},
        {"both", {other, here}, true},
        {"the two others", {other, third}, false},
    };
    for (const Case& c : cases) {
        Favorite favorite = default_favorite();
        favorite.platforms = c.platforms;
        EXPECT_EQ(keep_platform_favorites({favorite}).size(), c.kept ? 1u : 0u) << c.name;
    }
    Favorite for_other = default_favorite();
    for_other.platforms = {other};
    EXPECT_EQ(keep_platform_favorites({for_other}, kOtherPlatform).size(), 1u);
}

TEST_F(FavoritesFile, PlatformFilterKeepsFileOrder) {
    const std::string here(kListedPlatform), other(kOtherPlatform);
    LoadedFavorites loaded = load("[[favorites]]\nname = \"A\"\nprogram = \"a\"\nplatforms = [\"" + here + "\"]\n"
                                  "[[favorites]]\nname = \"B\"\nprogram = \"b\"\nplatforms = [\"" + other + "\"]\n"
                                  "[[favorites]]\nname = \"C\"\nprogram = \"c\"\n"
                                  "[[favorites]]\nname = \"D\"\nprogram = \"d\"\nplatforms = [\"" + other + "\", \"" +
                                  here + "\"]\n");
    ASSERT_EQ(loaded.status, std::nullopt);
    std::vector<std::string> names;
    for (const Favorite& f : loaded.favorites)
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "D"}));
}

TEST_F(FavoritesFile, ReadFailures) {
    fs::path missing = dir.path() / "missing.toml";
    EXPECT_EQ(load_favorites(missing).status,
              "failed to read " + missing.string() + ": No such file or directory (os error 2)");

    LoadedFavorites invalid = load("name = \"\xff\"\n");
    ASSERT_TRUE(invalid.status);
    EXPECT_EQ(*invalid.status, "failed to read " + (dir.path() / "picker.wexen.toml").string() +
                                   ": stream did not contain valid UTF-8");

    // A path that is not valid Unicode is shown with replacement characters.
    fs::path odd = dir.path() / "odd\xff.toml";
    EXPECT_EQ(load_favorites(odd).status,
              "failed to read " + dir.path().string() + "/odd\uFFFD.toml: No such file or directory (os error 2)");
}

TEST(FavoritesPaths, CandidatesInSearchOrder) {
    EXPECT_EQ(favorites_paths(fs::path("/c"), fs::path("/h")),
              (std::vector<fs::path>{"/c/wexen/picker.wexen.toml", "/h/.config/wexen/picker.wexen.toml"}));
    EXPECT_EQ(favorites_paths(fs::path("/h/.config"), fs::path("/h")),
              (std::vector<fs::path>{"/h/.config/wexen/picker.wexen.toml"}));
    EXPECT_EQ(favorites_paths(fs::path("/h//.config/"), fs::path("/h")),
              (std::vector<fs::path>{"/h//.config/wexen/picker.wexen.toml"}));
    EXPECT_EQ(favorites_paths(std::nullopt, fs::path("/h")),
              (std::vector<fs::path>{"/h/.config/wexen/picker.wexen.toml"}));
    EXPECT_TRUE(favorites_paths(std::nullopt, std::nullopt).empty());
}

TEST(FavoritesPaths, EnvironmentGivesTheFolders) {
    ::setenv("HOME", "/home/u", 1);
    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1); // not absolute: ignored
    EXPECT_EQ(favorites_paths(), (std::vector<fs::path>{"/home/u/.config/wexen/picker.wexen.toml"}));
    ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
    EXPECT_EQ(favorites_paths(),
              (std::vector<fs::path>{"/xdg/wexen/picker.wexen.toml", "/home/u/.config/wexen/picker.wexen.toml"}));
}

TEST(FavoritesSearch, FirstExistingFileWinsAndDirectoriesArePassedOver) {
    TempDir dir;
    ::setenv("HOME", (dir.path() / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir.path() / "xdg").c_str(), 1);
    EXPECT_EQ(load_favorites(std::nullopt).status, std::nullopt); // neither exists: nothing, no status
    EXPECT_TRUE(load_favorites(std::nullopt).favorites.empty());

    dir.write("home/.config/wexen/picker.wexen.toml", favorites_named(1, "Second"));
    fs::create_directories(dir.path() / "xdg/wexen/picker.wexen.toml");
    ASSERT_EQ(load_favorites(std::nullopt).favorites.size(), 1u);
    EXPECT_EQ(load_favorites(std::nullopt).favorites[0].name, "Second");

    fs::remove(dir.path() / "xdg/wexen/picker.wexen.toml");
    dir.write("xdg/wexen/picker.wexen.toml", favorites_named(1, "First"));
    EXPECT_EQ(load_favorites(std::nullopt).favorites.at(0).name, "First");
}

TEST(ExitPolicy, AcceptsOnlyAlwaysWithClose) {
    EXPECT_TRUE(validate_exit_policy({WaitForKeyPreset::Always, PaneExitBehavior::Close}));
    EXPECT_TRUE(validate_exit_policy({std::vector<std::uint32_t>{}, PaneExitBehavior::WaitForKey}));
    auto refused = validate_exit_policy({WaitForKeyPreset::Success, PaneExitBehavior::Close});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().chain_text().size(), 55u);
}

} // namespace
} // namespace wexen::picker
