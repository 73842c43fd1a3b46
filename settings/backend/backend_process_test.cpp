#include "settings/backend/backend_process.h"

#include "settings/backend/errors.h"
#include "settings/backend/task_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace wexen::settings;
using namespace wexen::settings::test_support;
using namespace std::chrono_literals;

namespace {

std::shared_ptr<BackendProcess> Shell(const std::string& script) {
    return BackendProcess::Start("/bin/sh", {"-c", script});
}

// All of the child's standard output, up to its end.
std::string ReadAll(BackendProcess& process) {
    std::string all;
    for (;;) {
        std::string chunk(1, '\0');
        try {
            RunTask(process.Output().ReadExactlyAsync(std::as_writable_bytes(std::span(chunk)), {}));
        } catch (const EndOfStreamError&) {
            return all;
        }
        all += chunk;
    }
}

} // namespace

TEST(BackendProcess, PassesEachArgumentWholeAndInheritsFolderAndEnvironment) {
    TestApplication();
    ::setenv("WEXEN_PROCESS_TEST", "inherited", 1);
    auto process = BackendProcess::Start(
        "/bin/sh", {"-c", "printf '%s|' \"$@\" \"$WEXEN_PROCESS_TEST\" \"$(pwd)\"", "sh", "two words", "",
                    "semi;colon $HOME"});
    char folder[4096];
    ASSERT_NE(::getcwd(folder, sizeof folder), nullptr);
    EXPECT_EQ(ReadAll(*process), std::string("two words||semi;colon $HOME|inherited|") + folder + "|");
    EXPECT_TRUE(process->WaitForExit(60s));
}

TEST(BackendProcess, AFailedCreationIsASystemErrorWithThePlatformText) {
    try {
        BackendProcess::Start("/nonexistent/wexen", {});
        FAIL() << "no error";
    } catch (const SystemError& error) {
        EXPECT_STREQ(error.what(), "No such file or directory.");
    }
}

TEST(BackendProcess, ASecondChildDoesNotInheritTheFirstOnesInput) {
    TestApplication();
    auto first = BackendProcess::Start("/bin/cat", {});
    auto second = BackendProcess::Start("/bin/cat", {});
    // If the second cat held a copy of the first one's input, closing ours
    // would not end the first one's input.
    first->Input().Close();
    EXPECT_TRUE(first->WaitForExit(60s));
    EXPECT_FALSE(second->HasExited());
    second->Kill();
    EXPECT_TRUE(second->WaitForExit(60s));
}

TEST(BackendProcess, EndOfOutputIsSeenWhileTheChildKeepsRunning) {
    TestApplication();
    // The child runs, with no time limit, until it is killed.
    auto process = Shell("printf abc; exec 1>&-; exec sleep infinity");
    EXPECT_EQ(ReadAll(*process), "abc");
    EXPECT_FALSE(process->HasExited());
    process->Kill();
    EXPECT_TRUE(process->WaitForExit(60s));
}

TEST(BackendProcess, KillEndsAChildThatIgnoresEndOfInputAndTermination) {
    TestApplication();
    // The ignored TERM survives the exec; the child runs until it is killed.
    auto process = Shell("trap '' TERM; printf ready; exec sleep infinity");
    std::string ready(5, '\0');
    RunTask(process->Output().ReadExactlyAsync(std::as_writable_bytes(std::span(ready)), {}));
    process->Input().Close();
    EXPECT_FALSE(process->WaitForExit(100ms));
    process->Kill();
    EXPECT_TRUE(process->WaitForExit(60s));
    process->Kill(); // exited already: nothing to do
}

TEST(BackendProcess, DestroyingARunningChildKillsIt) {
    TestApplication();
    pid_t pid;
    {
        auto process = BackendProcess::Start("/bin/sleep", {"infinity"});
        pid = process->Pid();
    }
    // Reaped in the background; the pid disappears once that has happened.
    EXPECT_TRUE(RunEventsUntil([&] { return ::kill(pid, 0) != 0; }, 60s));
}

TEST(BackendProcess, TheChildGetsTheDefaultSigpipeEvenWhenWeIgnoreIt) {
    TestApplication();
    auto previous = std::signal(SIGPIPE, SIG_IGN);
    auto process = Shell("grep SigIgn /proc/self/status");
    std::signal(SIGPIPE, previous);
    const std::string status = ReadAll(*process);
    ASSERT_TRUE(status.starts_with("SigIgn:")) << status;
    const unsigned long ignored = std::stoul(status.substr(7), nullptr, 16);
    EXPECT_EQ(ignored & (1ul << (SIGPIPE - 1)), 0u) << status;
}
