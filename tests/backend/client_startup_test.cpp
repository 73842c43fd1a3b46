// Start-up of the backend client against the scripted backend.
#include "tests/backend/client_test_support.h"

using namespace wexen::settings;
using namespace wexen::settings::test_support;
using namespace std::chrono_literals;

namespace {

bool IsInvalidData(const std::exception_ptr& e) {
    try { std::rethrow_exception(e); } catch (const InvalidDataError&) { return true; } catch (...) { return false; }
}

} // namespace

TEST_F(ClientTest, StartupPassesTheDocumentPathAndThePickerFlag) {
    for (const bool picker : {false, true}) {
        const std::string name = picker ? "picker" : "terminal";
        const std::string script = Script("frame " + OkSnapshot(), name);
        auto client = Client();
        const auto snapshot = RunTask(client->StartAsync(script, picker));
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->Version, 6);
        ASSERT_TRUE(snapshot->Fields);
        EXPECT_EQ(snapshot->Fields->size(), 2u);
        std::vector<std::string> expected{"arg --settings-host", "arg " + script};
        if (picker)
            expected.push_back("arg --picker");
        auto recorded = Recorded(name);
        recorded.erase(recorded.begin()); // the pid
        EXPECT_EQ(recorded, expected);
    }
}

TEST_F(ClientTest, MissingBackendFaultsAndRefusesASecondStartup) {
    BackendClient client((folder_ / "no-such-backend").string(), 30s);
    const auto error = FailureOf(client.StartAsync("/tmp/wexen.toml", false));
    EXPECT_EQ(Describe(error), "FileNotFoundError: Keep the settings folder alongside wexen.exe.");
    EXPECT_TRUE(client.Faulted());
    EXPECT_EQ(Describe(FailureOf(client.StartAsync("/tmp/wexen.toml", false))),
              "InvalidOperationError: This settings backend has already started.");
}

TEST_F(ClientTest, ABackendThatCannotBeRunIsASystemErrorAndFaults) {
    const auto notExecutable = folder_ / "wexen";
    std::ofstream(notExecutable) << "not a program\n";
    BackendClient client(notExecutable.string(), 30s);
    EXPECT_EQ(Describe(FailureOf(client.StartAsync("/tmp/wexen.toml", false))), "SystemError: Permission denied.");
    EXPECT_TRUE(client.Faulted());
}

TEST_F(ClientTest, ABackendThatNeverSpeaksTimesOutAndIsKilled) {
    const std::string script = Script("hang");
    auto client = Client(300ms);
    Outcome<std::shared_ptr<SettingsSnapshot>> started;
    Watch(client->StartAsync(script, false), started);
    // Running, before its deadline can pass: then "killed" below is the client's doing.
    ASSERT_TRUE(HoldEventsUntil([&] { return BackendPid() > 0; }));
    ASSERT_TRUE(RunEventsUntil([&] { return started.done; }));
    const auto error = started.error;
    EXPECT_EQ(Describe(error), "TimeoutError: The settings backend did not finish startup in time. Your draft is "
                               "still in this window. Use Reload to reconnect if the backend stopped responding.");
    EXPECT_EQ(Describe(InnerOf(error)), "std::exception: The operation was canceled.");
    EXPECT_TRUE(client->Faulted());
    EXPECT_FALSE(IsRunning(BackendPid()));
}

TEST_F(ClientTest, AFirstFrameWithTheBackendsOwnErrorLeavesItRunningForReload) {
    const std::string script = Script("frame {\"ok\":false,\"error\":\"wexen.toml line 3: expected a value\"}\n"
                                      "read\n"
                                      "frame " + OkSnapshot());
    auto client = Client();
    EXPECT_EQ(Describe(FailureOf(client->StartAsync(script, false))),
              "BackendException: wexen.toml line 3: expected a value");
    EXPECT_FALSE(client->Faulted());
    EXPECT_EQ(Describe(FailureOf(client->StartAsync(script, false))),
              "InvalidOperationError: This settings backend has already started.");
    const auto snapshot = RunTask(client->ReloadAsync());
    EXPECT_EQ(snapshot->Version, 6);
    EXPECT_EQ(Requests(), std::vector<std::string>{"{\"action\":\"reload\"}"});
}

// Every first frame that the client cannot use faults it and kills the backend.
TEST_F(ClientTest, UnusableFirstFramesFaultTheClientAndKillTheBackend) {
    struct Case {
        std::string script;
        std::string expected;
    };
    const std::string versionText = "InvalidDataError: Rebuild or reinstall Wexen and its settings editor together.";
    const std::string lengthText = "InvalidDataError: The settings backend returned an invalid frame length.";
    const std::string endText = "EndOfStreamError: Unable to read beyond the end of the stream.";
    const Case cases[] = {
        {"frame " + OkSnapshot(5) + "\nhang", versionText},
        {"frame " + OkSnapshot(7) + "\nhang", versionText},
        {"frame {\"ok\":true}\nhang", "InvalidDataError: The settings backend omitted its configuration."},
        {"frame {\"ok\":true,\"snapshot\":null}\nhang", "InvalidDataError: The settings backend omitted its configuration."},
        {"frame null\nhang", "InvalidDataError: The settings backend returned an empty response."},
        {"frame {\"ok\":false}\nhang", "InvalidDataError: The settings backend omitted its error details."},
        {"frame {\"ok\":false,\"error\":null}\nhang", "InvalidDataError: The settings backend omitted its error details."},
        {"length 0\nhang", lengthText},
        {"length -1\nhang", lengthText},
        {"length 67108865\nhang", lengthText},
        // Half a frame, then standard output closes while the backend runs on.
        {"length 40\nbytes {\"ok\":true\nclose-stdout\nhang", endText},
        {"close-stdout\nhang", endText},
        {"exit 0", endText},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = "case" + std::to_string(index++);
        const std::string script = Script(c.script, name);
        auto client = Client();
        // Far inside the 30-second deadline: end of stream must not wait for it.
        const auto error = FailureOf(client->StartAsync(script, false), 20s);
        EXPECT_EQ(Describe(error), c.expected) << c.script;
        EXPECT_TRUE(client->Faulted()) << c.script;
        EXPECT_FALSE(IsRunning(BackendPid(name))) << c.script;
    }
}

TEST_F(ClientTest, MalformedFirstFrameIsAJsonErrorAndFaults) {
    for (const std::string body : {"{\"ok\":true,\"extra\":1}", "{\"ok\":tru", "{\"ok\":\"true\"}"}) {
        const std::string name = "json" + std::to_string(body.size());
        auto client = Client();
        const auto error = FailureOf(client->StartAsync(Script("frame " + body + "\nhang", name), false), 20s);
        EXPECT_TRUE(Describe(error).starts_with("JsonError: ")) << Describe(error);
        EXPECT_TRUE(client->Faulted());
        EXPECT_FALSE(IsInvalidData(error));
    }
}

TEST_F(ClientTest, DisposeDuringStartupGivesTheDisposedErrorAndStopsTheBackend) {
    const std::string script = Script("hang");
    auto client = Client();
    Outcome<std::shared_ptr<SettingsSnapshot>> started;
    Watch(client->StartAsync(script, false), started);
    ASSERT_TRUE(RunEventsUntil([&] { return BackendPid() > 0; }));
    client->Dispose();
    ASSERT_TRUE(RunEventsUntil([&] { return started.done; }));
    EXPECT_EQ(Describe(started.error), "ObjectDisposedError: BackendClient");
    EXPECT_EQ(Describe(InnerOf(started.error)), "std::exception: The operation was canceled.");
    EXPECT_FALSE(IsRunning(BackendPid()));
    EXPECT_EQ(Describe(FailureOf(client->StartAsync(script, false))),
              "ObjectDisposedError: Cannot access a disposed object. Object name: 'BackendClient'.");
}

TEST(BackendClientConstruction, RejectsATimeoutThatIsNotPositive) {
    for (const auto timeout : {0ms, -1ms}) {
        try {
            BackendClient client("/bin/true", timeout);
            ADD_FAILURE() << "accepted " << timeout.count();
        } catch (const ArgumentOutOfRangeError& error) {
            EXPECT_NE(std::string(error.what()).find("requestTimeout"), std::string::npos);
        }
    }
}

TEST(BackendClientConstruction, TheDefaultBackendIsWexenOneFolderAboveTheProgram) {
    TestApplication();
    const auto programFolder = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    EXPECT_EQ(BackendClient::DefaultBackendPath(), (programFolder.parent_path() / "wexen").string());
    BackendClient client;
    EXPECT_EQ(client.BackendPath(), BackendClient::DefaultBackendPath());
    EXPECT_EQ(client.RequestTimeout(), 30s);
}
