/*
 * Checks the diagnostic log by writing real entries and reading the files back. The fixture gives
 * each test a fresh folder under /tmp and removes it afterwards, so expected sizes and counts
 * start from nothing. Because a write also echoes to standard error, the tests capture that stream
 * before writing and release it after the last write, either to compare the echo or to keep it out
 * of the test output. Expected lengths are built from the fixed parts of an entry: time, blank,
 * type name and line feed.
 */
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/backend/diagnostics.h"
#include "settings/backend/errors.h"

namespace wexen::settings {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

// 10 for the date, 1 for the T, 8 for the time of day, 1 for the point, 7 for the fraction and 1
// for the Z.
constexpr std::size_t kTimeLength = 28; // 2026-12-19T12:34:56.1234567Z

// "2026-12-19T12:34:56.1234567Z"
bool IsRoundTripTime(std::string_view text) {
    // A 'd' accepts any digit and other characters must match exactly; the ranges of months or
    // hours are not checked.
    constexpr std::string_view form = "dddd-dd-ddTdd:dd:dd.dddddddZ";
    // Comparing the sizes first keeps text[i] in bounds in the loop.
    if (text.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i)
        if (form[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != form[i]) return false;
    return true;
}

// Returns the bytes unchanged, or an empty string when the file cannot be opened, so a missing log
// shows up as a failed comparison.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DiagnosticsTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/wexen-diagnostics-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The folder is named but not created, so tests that write here also show that the log
        // creates it.
        folder_ = root_ / "logs";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path LogFile() const { return SettingsDiagnostics::LogFile(folder_); }
    fs::path PreviousFile() const { return LogFile().string() + ".previous"; }

    // Writes an I/O error whose entry has exactly `entryLength` characters.
    void WriteEntryOfLength(std::size_t entryLength) {
        // 28 + 1 + 9 + 1 = 39 characters that are not message; an entry of 200 therefore carries
        // 161 m's. The length asked for must be at least 39, or the unsigned subtraction below
        // wraps around.
        const std::size_t overhead = kTimeLength + 1 + std::string("IOError: ").size() + 1;
        SettingsDiagnostics::Write(IoError(std::string(entryLength - overhead, 'm')), folder_);
    }

    fs::path root_;
    fs::path folder_;
};

TEST_F(DiagnosticsTest, EntryIsTimeBlankFullTextAndLineFeed) {
    testing::internal::CaptureStderr();
    SettingsDiagnostics::Write(
        IoError("The pipe broke.", std::make_exception_ptr(TimeoutError("It took too long."))), folder_);
    const std::string echoed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(LogFile().filename(), "wexen-settings-" + std::to_string(getpid()) + ".log");
    const std::string text = Read(LogFile());
    EXPECT_TRUE(IsRoundTripTime(text.substr(0, kTimeLength))) << text;
    // The inner error goes on a line of its own within the same entry, and one line feed closes
    // the whole.
    EXPECT_EQ(text.substr(kTimeLength), " IOError: The pipe broke.\n ---> TimeoutError: It took too long.\n");
    EXPECT_EQ(echoed, "The pipe broke.\n"); // the message alone
}

TEST_F(DiagnosticsTest, EntriesAppendAndAcceptExceptionPointers) {
    testing::internal::CaptureStderr();
    SettingsDiagnostics::Write(JsonError("First."), folder_);
    SettingsDiagnostics::Write(std::make_exception_ptr(std::runtime_error("Second.")), folder_);
    testing::internal::GetCapturedStderr();
    const std::string text = Read(LogFile());
    EXPECT_THAT(text, HasSubstr("Z JsonError: First.\n"));
    // A foreign exception is logged under the fixed name std::exception, not under its own type.
    EXPECT_THAT(text, HasSubstr("Z std::exception: Second.\n"));
    // Two line feeds for two one-line entries: the second write added to the file and left no
    // blank line between them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST_F(DiagnosticsTest, LongEntriesAreCutAndMarked) {
    testing::internal::CaptureStderr();
    SettingsDiagnostics::Write(IoError(std::string(20000, 'x')), folder_);
    testing::internal::GetCapturedStderr();
    const std::string text = Read(LogFile());
    // The text is ASCII, so the 16384 characters kept are as many bytes. The mark adds 24 and ends
    // in its own line feed, so no further one follows.
    ASSERT_EQ(text.size(), 16384u + 24u);
    EXPECT_EQ(text.substr(16384), "\n[diagnostic truncated]\n");
    EXPECT_EQ(text.substr(16384 - 10, 10), std::string(10, 'x'));
}

TEST_F(DiagnosticsTest, CutCountsCharactersAndNeverSplitsOne) {
    const std::size_t head = kTimeLength + 1 + 9; // time, blank, "IOError: "
    // The single x puts an odd number of units (39) before the two-unit emoji, so the limit falls
    // inside a pair. Without it, 16384 - 38 = 16346 units would hold exactly 8173 pairs and no
    // split could occur.
    std::string euros, emoji = "x";
    for (int i = 0; i < 17000; ++i) euros += "\xE2\x82\xAC";   // one UTF-16 unit each
    for (int i = 0; i < 9000; ++i) emoji += "\xF0\x9F\x98\x80"; // two units each
    testing::internal::CaptureStderr();
    SettingsDiagnostics::Write(IoError(euros), root_ / "euros");
    SettingsDiagnostics::Write(IoError(emoji), root_ / "emoji");
    testing::internal::GetCapturedStderr();

    const std::string cutEuros = Read(SettingsDiagnostics::LogFile(root_ / "euros"));
    // 16384 - 38 leaves 16346 euro signs of three bytes each: 38 + 49038 + 24 = 49100 bytes. A
    // limit counted in bytes would give a far smaller file.
    EXPECT_EQ(cutEuros.size(), head + (16384 - head) * 3 + 24);
    // 39 units before the pairs leave room for 8172 whole pairs, not half of one more.
    const std::string cutEmoji = Read(SettingsDiagnostics::LogFile(root_ / "emoji"));
    EXPECT_EQ(cutEmoji.size(), head + 1 + 8172 * 4 + 24);
    // The last 28 bytes are one whole four-byte emoji and the 24-byte mark.
    EXPECT_EQ(cutEmoji.substr(cutEmoji.size() - 28), "\xF0\x9F\x98\x80\n[diagnostic truncated]\n");
}

// The size check counts three bytes for each character of the entry, the most that one UTF-16 unit
// can take in UTF-8. From 1048000 there are 576 bytes left, and 576 / 3 = 192 is the longest entry
// that still fits.
TEST_F(DiagnosticsTest, RotatesWhenSizePlusThreeTimesTheEntryPassesOneMebibyte) {
    const struct {
        std::uintmax_t size;
        std::size_t entry;
        bool rotates;
    } cases[] = {
        {1048000, 200, true},  // 1048000 + 600 > 1048576
        {1048000, 100, false}, // 1048000 + 300
        {1048000, 192, false}, // exactly 1048576
        {1048000, 193, true},
    };
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        // Starts each case without the files of the one before, which may have been rotated.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the log looks at the size.
        std::ofstream(LogFile(), std::ios::binary) << std::string(c.size, 'o');
        std::ofstream(PreviousFile(), std::ios::binary) << "older";
        WriteEntryOfLength(c.entry);
        if (c.rotates) {
            EXPECT_EQ(fs::file_size(PreviousFile()), c.size) << c.entry; // replaced by the move
            // After a move the new log holds this entry alone.
            EXPECT_EQ(fs::file_size(LogFile()), c.entry) << c.entry;
        } else {
            EXPECT_EQ(Read(PreviousFile()), "older") << c.entry;
            // Without a move the entry is added at its real length, not at three times that.
            EXPECT_EQ(fs::file_size(LogFile()), c.size + c.entry) << c.entry;
        }
    }
    testing::internal::GetCapturedStderr();
}

TEST_F(DiagnosticsTest, UnwritableFolderSendsEntryAndReasonToStandardError) {
    // A regular file stands where a parent folder is needed, so creating the folder fails for any
    // user, even one whom permissions would not stop.
    std::ofstream(root_ / "file") << "not a folder";
    testing::internal::CaptureStderr();
    SettingsDiagnostics::Write(IoError("Settings backend: boom"), root_ / "file" / "logs");
    const std::string echoed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(IsRoundTripTime(echoed.substr(0, kTimeLength))) << echoed;
    // An exact match: the fallback prints the full entry and then the reason, and the usual echo
    // of the bare message does not appear as well.
    EXPECT_EQ(echoed.substr(kTimeLength), " IOError: Settings backend: boom\n"
                                          "Could not write the settings diagnostic log: The folder " +
                                              (root_ / "file" / "logs").string() +
                                              " could not be created (Not a directory).\n");
}

TEST_F(DiagnosticsTest, LogFileThatCannotBeOpenedFallsBack) {
    // Here the log folder exists and the failure comes later, when the file is opened. The reason
    // itself is left open; just its lead-in is compared.
    fs::create_directories(LogFile()); // a folder in the file's place
    testing::internal::CaptureStderr();
    SettingsDiagnostics::Write(IoError("Lost?"), folder_);
    const std::string echoed = testing::internal::GetCapturedStderr();
    EXPECT_THAT(echoed, HasSubstr("Z IOError: Lost?\nCould not write the settings diagnostic log: "));
}

TEST_F(DiagnosticsTest, ConcurrentWritersProduceWholeEntries) {
    constexpr int kThreads = 4, kEach = 50;
    testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread repeats a letter of its own, 'a' to 'd', so a line mixed from two
            // threads would contain two letters.
            for (int i = 0; i < kEach; ++i)
                SettingsDiagnostics::Write(IoError(std::string(500, char('a' + t))), folder_);
        });
    for (auto& thread : threads) thread.join();
    testing::internal::GetCapturedStderr();
    std::ifstream in(LogFile());
    int lines = 0;
    // The order of the checks matters: a valid time proves that the line has at least 28
    // characters, which substr needs, and the size check precedes back(). A whole line has 28 + 10
    // + 500 = 538 characters, and its last 500 are the same letter.
    for (std::string line; std::getline(in, line); ++lines)
        EXPECT_TRUE(IsRoundTripTime(line.substr(0, kTimeLength)) &&
                    line.substr(kTimeLength, 10) == " IOError: " && line.size() == kTimeLength + 10 + 500 &&
                    line.find_first_not_of(line.back(), kTimeLength + 10) == std::string::npos)
            << line.substr(0, 60);
    // 4 * 50 = 200 lines, so no entry was lost either.
    EXPECT_EQ(lines, kThreads * kEach);
}

TEST_F(DiagnosticsTest, DefaultFolderIsUnderLocalApplicationData) {
    const char* saved = getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; after this, saved just tells
    // whether the variable was set.
    const std::string restore = saved ? saved : "";
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    EXPECT_EQ(SettingsDiagnostics::DefaultFolder(), root_ / "wexen" / "logs");
    testing::internal::CaptureStderr();
    SettingsDiagnostics::Write(IoError("Default."));
    testing::internal::GetCapturedStderr();
    EXPECT_THAT(Read(SettingsDiagnostics::LogFile(root_ / "wexen" / "logs")), HasSubstr("IOError: Default.\n"));

    // An empty value counts as unset and leads to the folder under HOME.
    setenv("XDG_DATA_HOME", "", 1);
    const char* home = getenv("HOME");
    if (home) {
        EXPECT_EQ(SettingsDiagnostics::DefaultFolder(), fs::path(home) / ".local/share/wexen/logs");
    }
    if (saved) setenv("XDG_DATA_HOME", restore.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace wexen::settings
