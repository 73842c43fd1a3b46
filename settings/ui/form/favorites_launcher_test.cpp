#include "settings/ui/form/favorites_launcher.h"

#include "settings/backend/errors.h"
#include "settings/ui/form/form_test_support.h"
#include "settings/ui/form/raise_channel.h"
#include "tests/support/process_state.h"

#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>

namespace wexen::settings {
namespace {

using testing::WaitUntil;

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

long CountLines(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

using test_files::IsGone;
using test_files::IsRunning;

class FavoritesLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::TestApplication();
        ASSERT_TRUE(folder_.isValid());
        record_ = folder_.filePath("record.txt").toStdString();
        ::setenv("WEXEN_STUB_RECORD", record_.c_str(), 1);
    }
    // Ends each window the test left running, and waits for its end, so that
    // none outlives the test. A pidfd names the process even once its pid has
    // been reaped and taken by another (the pid space here is small).
    void TearDown() override {
        for (const int pidfd : started_) {
            if (::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0) == 0) {
                pollfd ended{pidfd, POLLIN, 0};
                EXPECT_EQ(::poll(&ended, 1, 60'000), 1) << "a favorites window stub did not end";
            }
            ::close(pidfd);
        }
        ::unsetenv("WEXEN_STUB_RECORD");
    }

    std::vector<std::string> Record() const { return ReadLines(record_); }
    bool RecordHas(const std::string& prefix, long count = 1) const {
        return CountLines(Record(), prefix) >= count;
    }
    // Called while the process certainly runs, before anyone could reap it.
    void Track(pid_t pid) {
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        ASSERT_GE(pidfd, 0) << "no pidfd for " << pid;
        started_.push_back(pidfd);
    }

    FavoritesLauncher StubLauncher() {
        return FavoritesLauncher([] { return std::string(FAVORITES_WINDOW_STUB); });
    }

    QTemporaryDir folder_;
    std::string record_;
    std::vector<int> started_; // pidfds
};

TEST_F(FavoritesLaunchTest, StartsOneInstanceWithItsArgumentsAndRaisesItOnTheNextClick) {
    FavoritesLauncher launcher = StubLauncher();
    const std::string path = "/tmp/my favorites/picker.wexen.toml";
    launcher.Open(path);
    ASSERT_NE(launcher.Process(), nullptr);
    const pid_t first = launcher.Process()->Id();
    Track(first);
    // A click before the window listens starts nothing either.
    launcher.Open(path);
    EXPECT_EQ(launcher.Process()->Id(), first);

    ASSERT_TRUE(WaitUntil([&] { return RecordHas("listening"); }));
    launcher.Open(path);
    ASSERT_TRUE(WaitUntil([&] { return RecordHas("raised"); }));
    EXPECT_EQ(launcher.Process()->Id(), first);

    const auto lines = Record();
    EXPECT_EQ(CountLines(lines, "started "), 1);
    const std::vector<std::string> arguments(lines.begin(), lines.begin() + 4);
    EXPECT_EQ(arguments, (std::vector<std::string>{"arg:--picker-config", "arg:" + path, "arg:--page",
                                                    "arg:picker-favorites"}));
    EXPECT_EQ(lines[4], "started " + std::to_string(first));
}

TEST_F(FavoritesLaunchTest, AnInstanceThatEndsIsReapedAtOnceAndTheNextOpenStartsANewOne) {
    FavoritesLauncher launcher = StubLauncher();
    launcher.Open("/tmp/picker.wexen.toml");
    const pid_t first = launcher.Process()->Id();
    Track(first);
    ASSERT_TRUE(WaitUntil([&] { return RecordHas("listening"); }));
    ASSERT_EQ(::kill(first, SIGTERM), 0); // the person closes it
    // The handle is still held and nobody asks; the event loop reaps it (a
    // zombie left for a later question would stay one however long this waits).
    ASSERT_TRUE(WaitUntil([&] { return !IsRunning(first); }));
    EXPECT_TRUE(WaitUntil([&] { return IsGone(first); })) << "state " << test_files::ProcessState(first);
    EXPECT_TRUE(launcher.Process()->HasExited());

    launcher.Open("/tmp/picker.wexen.toml");
    ASSERT_NE(launcher.Process(), nullptr);
    const pid_t second = launcher.Process()->Id();
    Track(second);
    EXPECT_NE(second, first);
    ASSERT_TRUE(WaitUntil([&] { return RecordHas("started ", 2); }));
    EXPECT_EQ(CountLines(Record(), "raised"), 0);
}

TEST_F(FavoritesLaunchTest, ReleasingTheHandleLeavesTheWindowRunning) {
    pid_t pid;
    {
        FavoritesLauncher launcher = StubLauncher();
        launcher.Open("/tmp/picker.wexen.toml");
        pid = launcher.Process()->Id();
        Track(pid);
        ASSERT_TRUE(WaitUntil([&] { return RecordHas("listening"); }));
        launcher.Release();
        EXPECT_EQ(launcher.Process(), nullptr);
    }
    EXPECT_TRUE(IsRunning(pid));
    EXPECT_TRUE(RequestRaise(pid));
    EXPECT_TRUE(WaitUntil([&] { return RecordHas("raised"); }));

    // Neither killed nor waited for; when it ends later, this process reaps
    // it: no zombie stays behind.
    ASSERT_EQ(::kill(pid, SIGTERM), 0); // the person closes it
    EXPECT_TRUE(WaitUntil([&] { return IsGone(pid); })) << "state " << test_files::ProcessState(pid);
}

TEST_F(FavoritesLaunchTest, TheStartersExitLeavesTheWindowRunning) {
    // The stub as a first instance: it opens the favorites window and exits.
    ChildProcess first = ChildProcess::Start(FAVORITES_WINDOW_STUB, {"--starter", "/tmp/picker.wexen.toml"});
    ASSERT_TRUE(WaitUntil([&] { return first.HasExited(); }));
    ASSERT_TRUE(WaitUntil([&] { return RecordHas("listening"); }));
    const auto lines = Record();
    const auto started = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.rfind("started ", 0) == 0; });
    ASSERT_NE(started, lines.end());
    const pid_t second = std::stoi(started->substr(8));
    Track(second);
    EXPECT_TRUE(IsRunning(second));
    EXPECT_TRUE(RequestRaise(second));
    EXPECT_TRUE(WaitUntil([&] { return RecordHas("raised"); }));
}

TEST_F(FavoritesLaunchTest, FailuresStartNothing) {
    struct Case {
        std::string executable;
        std::optional<std::string> pickerPath;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "/tmp/picker.wexen.toml", "The settings executable path is unavailable."},
        {"", std::nullopt, "The settings executable path is unavailable."},
        {FAVORITES_WINDOW_STUB, std::nullopt, "The picker configuration path is unavailable."},
        {FAVORITES_WINDOW_STUB, "", "The picker configuration path is unavailable."},
        {FAVORITES_WINDOW_STUB, " \t ", "The picker configuration path is unavailable."},
    };
    for (const auto& c : cases) {
        FavoritesLauncher launcher([&] { return c.executable; });
        try {
            launcher.Open(c.pickerPath);
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const InvalidOperationError& error) {
            EXPECT_EQ(error.Message(), c.message);
            EXPECT_TRUE(c.executable.empty());
        } catch (const InvalidDataError& error) {
            EXPECT_EQ(error.Message(), c.message);
            EXPECT_FALSE(c.executable.empty());
        }
        EXPECT_EQ(launcher.Process(), nullptr);
    }
    EXPECT_FALSE(RecordHas("started "));
}

TEST_F(FavoritesLaunchTest, AMissingProgramFailsWithTheSystemText) {
    FavoritesLauncher launcher([&] { return folder_.filePath("missing").toStdString(); });
    try {
        launcher.Open("/tmp/picker.wexen.toml");
        FAIL() << "the start did not fail";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.Message(), "No such file or directory.");
    }
    EXPECT_EQ(launcher.Process(), nullptr);
}

TEST(OwnExecutablePath, NamesThisTestProgram) {
    const std::string path = OwnExecutablePath();
    EXPECT_NE(path.find("settings_form_tests"), std::string::npos) << path;
}

} // namespace
} // namespace wexen::settings

namespace wexen::settings {
namespace {

TEST(ManageFavorites, RunsOnlyWhenIdleAndShowsOperationalErrors) {
    int calls = 0;
    FavoritesLauncher launcher([&] {
        ++calls;
        return std::string();
    });
    std::vector<std::string> shown;
    const auto show = [&](std::exception_ptr error) { shown.push_back(FullText(error)); };
    const auto operational = [](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const Exception&) {
            return true;
        } catch (...) {
            return false;
        }
    };

    ManageFavorites(launcher, false, std::string("/tmp/p.toml"), operational, show);
    EXPECT_EQ(calls, 0);
    ManageFavorites(launcher, true, std::string("/tmp/p.toml"), operational, show);
    EXPECT_EQ(shown, std::vector<std::string>{"InvalidOperationError: The settings executable path is unavailable."});
    EXPECT_THROW(ManageFavorites(launcher, true, std::string("/tmp/p.toml"),
                                 [](std::exception_ptr) { return false; }, show),
                 InvalidOperationError);
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace
} // namespace wexen::settings
