// Requests of the backend client: what each sends, what each requires of its
// answer, and which failures fault the client.
#include "tests/backend/client_test_support.h"

#include "settings/backend/backend_json.h"

using namespace wexen::settings;
using namespace wexen::settings::test_support;
using namespace std::chrono_literals;

namespace {

std::shared_ptr<SettingsField> TextField(std::string key, std::string input) {
    return std::make_shared<SettingsField>("terminal", std::move(key), std::make_shared<SettingsKind>("text", std::nullopt),
                                           "help", std::move(input), std::nullopt, std::nullopt, std::nullopt);
}

SettingsSnapshot Snapshot(std::string document, std::optional<SettingsFieldList> fields,
                          std::optional<SettingsFavoriteList> favorites = std::nullopt) {
    return SettingsSnapshot(6, "/doc.toml", TextArray{"terminal"}, std::move(fields), std::move(document), std::nullopt,
                            std::move(favorites), std::nullopt, std::nullopt, std::nullopt);
}

} // namespace

TEST_F(ClientTest, ARequestBeforeStartupIsRefusedWithoutAFault) {
    auto client = Client();
    EXPECT_EQ(Describe(FailureOf(client->ReloadAsync())), "InvalidOperationError: Settings have not loaded.");
    EXPECT_FALSE(client->Faulted());
}

TEST_F(ClientTest, SaveSendsEveryFieldOfATerminalDocumentAndEveryFavoriteOfAPicker) {
    auto client = Started(Script("frame " + OkSnapshot() + "\nread\nframe " + OkSnapshot() + "\nread\nframe " +
                                 OkSnapshot() + "\nread\nframe " + OkSnapshot()));
    auto arguments = std::make_shared<SettingsField>("terminal", "args", std::make_shared<SettingsKind>("arguments", std::nullopt),
                                                     "help", "ignored", TextArray{"-l", "-c"}, std::nullopt, std::nullopt);
    const auto saved = RunTask(client->SaveAsync(Snapshot("terminal", SettingsFieldList{TextField("shell", "zsh"), arguments})));
    EXPECT_EQ(saved->Version, 6);

    SettingsFavoriteList favorites{
        std::make_shared<SettingsFavorite>(9007199254740993, SettingsFieldList{TextField("name", "Logs")}),
        std::make_shared<SettingsFavorite>(-4, SettingsFieldList{})};
    RunTask(client->SaveAsync(Snapshot("picker", std::nullopt, favorites)));
    RunTask(client->SaveAsync(Snapshot("other", SettingsFieldList{TextField("shell", "zsh")})));

    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "{\"action\":\"save\",\"fields\":[{\"section\":\"terminal\",\"key\":\"shell\",\"input\":"
                              "\"zsh\"},{\"section\":\"terminal\",\"key\":\"args\",\"input\":\"\",\"items\":[\"-l\",\"-c\"]}]}",
                              "{\"action\":\"save\",\"favorites\":[{\"id\":9007199254740993,\"fields\":[{\"section\":"
                              "\"terminal\",\"key\":\"name\",\"input\":\"Logs\"}]},{\"id\":-4,\"fields\":[]}]}",
                              "{\"action\":\"save\"}",
                          }));
}

TEST_F(ClientTest, SaveFormsThatCannotBeBuiltStopTheSaveBeforeAnythingIsSent) {
    auto client = Started(Script("frame " + OkSnapshot() + "\nread\nframe " + OkSnapshot()));
    EXPECT_EQ(Describe(FailureOf(client->SaveAsync(Snapshot("picker", std::nullopt)))),
              "InvalidDataError: The settings backend omitted its favorites.");
    auto noItems = std::make_shared<SettingsField>("terminal", "args", std::make_shared<SettingsKind>("arguments", std::nullopt),
                                                   "help", "", std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(Describe(FailureOf(client->SaveAsync(Snapshot("terminal", SettingsFieldList{noItems})))),
              "InvalidDataError: Missing array items for terminal.args.");
    EXPECT_FALSE(client->Faulted());
    EXPECT_TRUE(Requests().empty());
    RunTask(client->ReloadAsync());
    EXPECT_EQ(Requests(), std::vector<std::string>{"{\"action\":\"reload\"}"});
}

TEST_F(ClientTest, ARequestOfExactly64MiBIsSentAndOneByteMoreIsRefused) {
    auto client = Started(Script("frame " + OkSnapshot() + "\nread-size\nframe " + OkSnapshot() + "\nread\nframe " +
                                 OkSnapshot()));
    const auto overhead = BackendJsonContext::EncodeRequest(BackendRequest("save", std::vector{FieldInput("terminal", "k", "")})).size();
    const auto padded = [&](std::size_t size) {
        return Snapshot("terminal", SettingsFieldList{TextField("k", std::string(size - overhead, 'x'))});
    };
    EXPECT_EQ(Describe(FailureOf(client->SaveAsync(padded(67'108'865)))),
              "InvalidDataError: The settings request is too large.");
    EXPECT_FALSE(client->Faulted());
    EXPECT_TRUE(Requests().empty());
    RunTask(client->SaveAsync(padded(67'108'864)));
    RunTask(client->ReloadAsync());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"67108864", "{\"action\":\"reload\"}"}));
}

TEST_F(ClientTest, AResponseOfExactly64MiBIsRead) {
    auto client = Started(Script("frame " + OkSnapshot() + "\nread\npadded-ok 67108864"), 100s);
    // Decoding 64 MiB takes seconds in a sanitizer build: a generous guard.
    RunTask(client->OpenFileAsync(), 100s);
    EXPECT_FALSE(client->Faulted());
}

TEST_F(ClientTest, OpenFileNeedsOnlyOkAndCatalogAndPreviewComeBackAsReceived) {
    const std::string catalog =
        "{\"ok\":true,\"font_catalog\":[{\"family\":\"DejaVu Sans Mono\",\"label\":\"DejaVu Sans Mono\","
        "\"weights\":[400,700],\"bundled\":false}]}";
    const std::string preview =
        "{\"ok\":true,\"font_preview\":{\"family\":\"DejaVu Sans Mono\",\"available\":true,\"effective_weight\":400,"
        "\"width\":320,\"height\":48,\"clipped\":false,\"png\":\"iVBORw0KGgo=\"}}";
    auto client = Started(Script("frame " + OkSnapshot() + "\nread\nframe {\"ok\":true}\nread\nframe " + catalog +
                                 "\nread\nframe " + preview));
    RunTask(client->OpenFileAsync());
    const auto families = RunTask(client->FontCatalogAsync());
    ASSERT_EQ(families.size(), 1u);
    EXPECT_EQ(families[0].Family, "DejaVu Sans Mono");
    EXPECT_EQ(families[0].Weights, (Int32Array{400, 700}));
    const FontPreviewInput input("DejaVu Sans Mono", 400, 14.0f, 1.2f, 320, 1.5f, Int32Array{255, 255, 255},
                                 Int32Array{0, 0, 0}, true);
    const auto image = RunTask(client->FontPreviewAsync(input));
    EXPECT_EQ(image.Width, 320);
    EXPECT_EQ(image.Png, "iVBORw0KGgo=");
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], "{\"action\":\"open-file\"}");
    EXPECT_EQ(requests[1], "{\"action\":\"font-catalog\"}");
    EXPECT_EQ(requests[2], "{\"action\":\"font-preview\",\"preview\":" + BackendJsonContext::EncodeFontPreviewInput(input) + "}");
}

TEST_F(ClientTest, TheBackendsOwnErrorNeverFaults) {
    auto client = Started(Script("frame " + OkSnapshot() + "\nread\nframe {\"ok\":false,\"error\":\"font_size: not a "
                                 "number\"}\nread\nframe " + OkSnapshot()));
    EXPECT_EQ(Describe(FailureOf(client->ReloadAsync())), "BackendException: font_size: not a number");
    EXPECT_FALSE(client->Faulted());
    EXPECT_EQ(RunTask(client->ReloadAsync())->Version, 6);
}

// Each unusable answer faults the client: the backend is killed and every
// later request fails at once with the unavailable text, sending nothing.
TEST_F(ClientTest, UnusableAnswersFaultTheClient) {
    enum class Request { Reload, Catalog, Preview };
    struct Case {
        Request request;
        std::string answer;
        std::string expected;
    };
    const std::string lengthText = "InvalidDataError: The settings backend returned an invalid frame length.";
    const std::string endText = "EndOfStreamError: Unable to read beyond the end of the stream.";
    const Case cases[] = {
        {Request::Reload, "length 0", lengthText},
        {Request::Reload, "length -1", lengthText},
        {Request::Reload, "length 67108865", lengthText},
        {Request::Reload, "length 10\nbytes {\"ok\"\nclose-stdout", endText},
        {Request::Reload, "exit 1", endText},
        {Request::Reload, "frame null", "InvalidDataError: The settings backend returned an empty response."},
        {Request::Reload, "frame {\"ok\":false}", "InvalidDataError: The settings backend omitted its error details."},
        {Request::Reload, "frame {\"ok\":true}", "InvalidDataError: The settings backend omitted its configuration."},
        {Request::Reload, "frame " + OkSnapshot(7), "InvalidDataError: Rebuild or reinstall Wexen and its settings editor together."},
        {Request::Catalog, "frame {\"ok\":true}", "InvalidDataError: The settings backend omitted its font catalog."},
        {Request::Preview, "frame {\"ok\":true,\"font_preview\":null}", "InvalidDataError: The settings backend omitted its font preview."},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = "case" + std::to_string(index++);
        auto client = Started(Script("frame " + OkSnapshot() + "\nread\n" + c.answer + "\nhang", name));
        const FontPreviewInput input("Mono", 400, 14.0f, 1.2f, 320, 1.0f, Int32Array{1, 2, 3}, Int32Array{4, 5, 6});
        std::exception_ptr error;
        switch (c.request) {
        case Request::Reload: error = FailureOf(client->ReloadAsync(), 20s); break;
        case Request::Catalog: error = FailureOf(client->FontCatalogAsync(), 20s); break;
        case Request::Preview: error = FailureOf(client->FontPreviewAsync(input), 20s); break;
        }
        EXPECT_EQ(Describe(error), c.expected) << c.answer;
        EXPECT_TRUE(client->Faulted()) << c.answer;
        EXPECT_FALSE(IsRunning(BackendPid(name))) << c.answer;
        EXPECT_EQ(Describe(FailureOf(client->ReloadAsync())), kUnavailable);
        EXPECT_EQ(Describe(FailureOf(client->OpenFileAsync())), kUnavailable);
        EXPECT_EQ(Requests(name).size(), 1u) << c.answer;
    }
}

TEST_F(ClientTest, AMalformedAnswerIsAJsonErrorAndFaults) {
    auto client = Started(Script("frame " + OkSnapshot() + "\nread\nframe {\"ok\":true} trailing\nhang"));
    const auto error = FailureOf(client->ReloadAsync());
    EXPECT_TRUE(Describe(error).starts_with("JsonError: ")) << Describe(error);
    EXPECT_TRUE(client->Faulted());
}

TEST_F(ClientTest, WritingToABackendThatHasGoneIsAnIoErrorAndFaults) {
    auto client = Started(Script("frame " + OkSnapshot() + "\nexit 0"));
    // Exited, not yet reaped: its end of the pipe is closed.
    ASSERT_TRUE(RunEventsUntil([&] { return !IsRunning(BackendPid()); }));
    const auto error = FailureOf(client->ReloadAsync());
    EXPECT_EQ(Describe(error), "IOError: Broken pipe.");
    EXPECT_TRUE(client->Faulted());
}

TEST_F(ClientTest, TimeOutsNameTheirActionAndFaultOnceTheRequestIsWritten) {
    struct Case {
        std::string action;
        std::string closing;
    };
    const std::string reconnect = "Use Reload to reconnect if the backend stopped responding.";
    const Case cases[] = {
        {"save", "The save outcome is unknown; use Reload to check the file before trying again."},
        {"reload", reconnect},
        {"open-file", reconnect},
        {"font-catalog", reconnect},
        {"font-preview", reconnect},
    };
    for (const auto& c : cases) {
        auto core = Launched(Script("read\nhang", c.action), 1500ms);
        const pid_t pid = core->backendProcess->Pid();
        BackendRequest request(c.action);
        const auto error = FailureOf(BackendClient::Core::SendAsync(core, std::move(request)));
        EXPECT_EQ(Describe(error), "TimeoutError: The settings backend did not finish " + c.action +
                                       " in time. Your draft is still in this window. " + c.closing);
        EXPECT_EQ(Describe(InnerOf(error)), "std::exception: The operation was canceled.");
        EXPECT_TRUE(core->faulted) << c.action;
        EXPECT_FALSE(IsRunning(pid));
    }
}
