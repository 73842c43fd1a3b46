// The backend client's one-exchange gate, its faults, its stop and its
// disposal, against the scripted backend.
#include "tests/backend/client_test_support.h"

#include "settings/backend/backend_client_core.h"

using namespace wexen::settings;
using namespace wexen::settings::test_support;
using namespace std::chrono_literals;

namespace {

QCoro::Task<void> Enter(AsyncGate& gate) {
    auto entry = gate.WaitAsync({});
    co_await entry;
}

} // namespace

TEST_F(ClientTest, ASecondRequestIsSentOnlyAfterTheFirstAnswerHasBeenRead) {
    const std::string catalog = "{\"ok\":true,\"font_catalog\":[]}";
    auto client = Started(Script("frame " + OkSnapshot() + "\nread\n" + Gate("answer") + "\npending\nframe " +
                                 OkSnapshot() + "\nread\nframe " + catalog));
    Outcome<std::shared_ptr<SettingsSnapshot>> reload;
    Outcome<std::vector<FontFamilyInfo>> fonts;
    Watch(client->ReloadAsync(), reload);
    Watch(client->FontCatalogAsync(), fonts);
    // Both requests have been made and the first has arrived: a second one
    // written ahead of the answer would be waiting in the pipe by now.
    ASSERT_TRUE(WaitUntilRecorded(1));
    OpenGate("answer");
    ASSERT_TRUE(RunEventsUntil([&] { return reload.done && fonts.done; }));
    EXPECT_FALSE(reload.error);
    EXPECT_FALSE(fonts.error);
    const auto recorded = Recorded();
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "pending no"), recorded.end());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"{\"action\":\"reload\"}", "{\"action\":\"font-catalog\"}"}));
}

TEST_F(ClientTest, ARequestWhoseDeadlinePassesWhileWaitingForTheGateTimesOutWithoutAFault) {
    // The answer is in the pipe before any request: the reload at the end
    // finishes without waiting, so its own short deadline cannot pass first.
    auto core = Launched(Script("frame " + OkSnapshot() + "\nnote answered\nread"), 1500ms);
    RunTask(Enter(core->gate)); // another exchange holds the gate
    BackendRequest preview(std::string("font-preview"));
    const auto error = FailureOf(BackendClient::Core::SendAsync(core, std::move(preview)));
    EXPECT_EQ(Describe(error), "TimeoutError: The settings backend did not finish font-preview in time. Your draft is "
                               "still in this window. Use Reload to reconnect if the backend stopped responding.");
    EXPECT_FALSE(core->faulted);
    EXPECT_EQ(core->gate.CurrentCount(), 0) << "the holder keeps the gate";

    ASSERT_TRUE(RunEventsUntil([&] { return Noted("answered"); }));
    core->gate.Release();
    BackendRequest reload(std::string("reload"));
    RunTask(BackendClient::Core::SendAsync(core, std::move(reload)));
    // The preview was never written: the reload is the first request read.
    ASSERT_TRUE(WaitUntilRecorded(1));
    EXPECT_EQ(Requests(), std::vector<std::string>{"{\"action\":\"reload\"}"});
    core->Dispose();
}

TEST_F(ClientTest, AFaultCutsTheRequestsWaitingBehindIt) {
    auto core = Launched(Script("read\nhang"), 1500ms);
    BackendRequest reload(std::string("reload")), openFile(std::string("open-file"));
    Outcome<BackendResponse> first, second;
    Watch(BackendClient::Core::SendAsync(core, std::move(reload)), first);
    Watch(BackendClient::Core::SendAsync(core, std::move(openFile)), second);
    ASSERT_TRUE(HoldEventsUntil([&] { return Requests().size() == 1; })) << "the backend has the first request";
    ASSERT_TRUE(RunEventsUntil([&] { return first.done && second.done; }));
    EXPECT_TRUE(Describe(first.error).starts_with("TimeoutError: The settings backend did not finish reload"));
    EXPECT_EQ(Describe(second.error), kUnavailable);
    EXPECT_TRUE(core->faulted);
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(ClientTest, DisposeWhileIdleEndsTheBackendsInputAndLetsItExit) {
    auto client = Started(Script("frame " + OkSnapshot()));
    const pid_t pid = BackendPid();
    client->Dispose();
    EXPECT_TRUE(Ended()) << "the backend saw the end of its input";
    EXPECT_FALSE(IsRunning(pid));
    EXPECT_TRUE(client->Disposed());
    client->Dispose();
    EXPECT_EQ(Describe(FailureOf(client->ReloadAsync())),
              "ObjectDisposedError: Cannot access a disposed object. Object name: 'BackendClient'.");
}

TEST_F(ClientTest, DisposeKillsABackendThatIgnoresTheEndOfItsInput) {
    auto client = Started(Script("frame " + OkSnapshot() + "\nhang"));
    const pid_t pid = BackendPid();
    client->Dispose();
    EXPECT_FALSE(IsRunning(pid));
    EXPECT_FALSE(Ended());
}

TEST_F(ClientTest, DisposeDuringAnExchangeKillsAtOnceAndTheExchangeEndsDisposed) {
    auto client = Started(Script("frame " + OkSnapshot() + "\nread"));
    Outcome<std::shared_ptr<SettingsSnapshot>> reload;
    Watch(client->ReloadAsync(), reload);
    ASSERT_TRUE(WaitUntilRecorded(1));
    client->Dispose();
    EXPECT_FALSE(Ended()) << "killed, not asked to stop";
    EXPECT_FALSE(IsRunning(BackendPid()));
    ASSERT_TRUE(RunEventsUntil([&] { return reload.done; }));
    EXPECT_EQ(Describe(reload.error), "ObjectDisposedError: BackendClient");
    EXPECT_EQ(Describe(InnerOf(reload.error)), "std::exception: The operation was canceled.");
}

TEST_F(ClientTest, DestroyingTheClientUnderASuspendedRequestDoesNotFreeItsState) {
    auto client = Started(Script("frame " + OkSnapshot() + "\nread\nhang"));
    Outcome<std::shared_ptr<SettingsSnapshot>> reload;
    Outcome<void> waiting;
    Watch(client->ReloadAsync(), reload);
    Watch(client->OpenFileAsync(), waiting); // queued behind it at the gate
    ASSERT_TRUE(WaitUntilRecorded(1));
    client.reset();
    ASSERT_TRUE(RunEventsUntil([&] { return reload.done && waiting.done; }));
    EXPECT_EQ(Describe(reload.error), "ObjectDisposedError: BackendClient");
    EXPECT_EQ(Describe(waiting.error), "ObjectDisposedError: BackendClient");
    EXPECT_FALSE(IsRunning(BackendPid()));
}

TEST_F(ClientTest, ANewClientsBackendDoesNotHoldTheOldOnesInput) {
    auto first = Started(Script("frame " + OkSnapshot(), "first"));
    auto second = Started(Script("frame " + OkSnapshot(), "second"));
    // Graceful only if no other process holds a copy of the first one's input.
    first->Dispose();
    EXPECT_TRUE(Ended("first"));
    EXPECT_FALSE(Ended("second"));
    second->Dispose();
    EXPECT_TRUE(Ended("second"));
}

TEST_F(ClientTest, EachLineOfTheBackendsErrorStreamIsLogged) {
    auto client = Started(Script("stderr loading /home/u/.config/wexen/wexen.toml\nstderr second line\nframe " +
                                 OkSnapshot() + "\nread\nstderr after a request\nframe " + OkSnapshot()));
    RunTask(client->ReloadAsync());
    const std::vector<std::string> expected{
        "IOError: Settings backend: loading /home/u/.config/wexen/wexen.toml",
        "IOError: Settings backend: second line",
        "IOError: Settings backend: after a request",
    };
    // The drain runs on its own thread: wait for it.
    EXPECT_TRUE(RunEventsUntil([&] { return LogEntries().size() >= expected.size(); }, 30s));
    EXPECT_EQ(LogEntries(), expected);
}
