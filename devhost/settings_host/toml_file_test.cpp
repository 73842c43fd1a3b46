#include "devhost/settings_host/document_model.h"
#include "devhost/settings_host/toml_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace wexen::devhost {
namespace {

namespace fs = std::filesystem;

class TomlFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wexen-toml-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(TomlFileTest, AMissingFileIsNoTableAndABrokenOneNamesItsLine) {
    EXPECT_FALSE(ReadTomlFile(folder_ / "missing.toml"));
    std::ofstream(folder_ / "broken.toml") << "a = 1\nb = = 2\n";
    try {
        ReadTomlFile(folder_ / "broken.toml");
        ADD_FAILURE() << "a broken file was read";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
    }
}

// Files on which the packaged toml++ asserted or reached undefined behaviour.
TEST_F(TomlFileTest, MalformedFilesAreParseErrors) {
    const std::pair<std::string, std::string> cases[] = {
        {"[\n", "(line 1, column 2)"},
        {"[.]\nk = 1\n", "(line 1, column 2)"},
        {"u=1987-07-05T:", "(line 1, column 14)"},
        {"i=[}", "(line 1, column 4)"},
        {"d=2024-02-21 1 ", "(line 1, column 3)"},
        {"\xc3\xa9=1", "(line 1, column 1)"},
        {"\xef\xad\x90=1", "(line 1, column 1)"},
        {"[[favorites]]\nname = \"Build\"\xc2\xa7\nprogram = \"x\"\n", "(line 2, column 15)"},
    };
    for (const auto& [text, position] : cases) {
        std::ofstream(folder_ / "malformed.toml", std::ios::binary | std::ios::trunc) << text;
        try {
            ReadTomlFile(folder_ / "malformed.toml");
            ADD_FAILURE() << "read: " << text;
        } catch (const HostError& error) {
            EXPECT_TRUE(std::string(error.what()).ends_with(position + ".")) << error.what();
        }
    }
}

// TOML 1.1.0 has ASCII bare keys only, so another key is written quoted.
TEST_F(TomlFileTest, ANonAsciiKeyIsWrittenQuoted) {
    WriteTomlFileAtomically(folder_ / "file.toml", toml::table{{"\xc3\xa9", 1}});
    std::ifstream in(folder_ / "file.toml");
    std::string first_line;
    std::getline(in, first_line);
    EXPECT_EQ(first_line, "'\xc3\xa9' = 1");
    EXPECT_EQ((*ReadTomlFile(folder_ / "file.toml"))["\xc3\xa9"].value<int>(), 1);
}

TEST_F(TomlFileTest, WritingCreatesTheFolderAndFollowsASymbolicLink) {
    toml::table table{{"answer", 42}};
    WriteTomlFileAtomically(folder_ / "new" / "folder" / "file.toml", table);
    EXPECT_EQ((*ReadTomlFile(folder_ / "new" / "folder" / "file.toml"))["answer"].value<int>(), 42);

    std::ofstream(folder_ / "target.toml") << "answer = 1\n";
    fs::permissions(folder_ / "target.toml", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("target.toml", folder_ / "link.toml");
    WriteTomlFileAtomically(folder_ / "link.toml", table);
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.toml"));
    EXPECT_EQ((*ReadTomlFile(folder_ / "target.toml"))["answer"].value<int>(), 42);
    EXPECT_EQ(fs::status(folder_ / "target.toml").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Only the files written are there: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3);
}

TEST_F(TomlFileTest, AFailedWriteLeavesTheFileAsItWas) {
    std::ofstream(folder_ / "file.toml") << "answer = 1\n";
    fs::create_directory(folder_ / "file.toml.d");
    // A folder where the file should go cannot be replaced by a rename.
    EXPECT_THROW(WriteTomlFileAtomically(folder_ / "file.toml.d", toml::table{{"answer", 2}}), HostError);
    EXPECT_EQ((*ReadTomlFile(folder_ / "file.toml"))["answer"].value<int>(), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

} // namespace
} // namespace wexen::devhost
