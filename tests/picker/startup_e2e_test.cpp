// The built wexen-picker against a test host on loopback: exit codes and the
// exact error lines of start-up, and the terminal given back on every exit.
#include "picker/app/screen_model.h"
#include "tests/picker/picker_process.h"
#include "tests/picker/test_host.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace wexen::picker::testing {
namespace {

namespace fs = std::filesystem;

const std::string kClaim = "\x1b]777;wexen;1;pane-controls;claim\x1b\\";
const std::string kRelease = "\x1b]777;wexen;1;pane-controls;release\x1b\\";
const std::string kMainScreen = "\x1b[?1049l";

class PickerEndToEnd : public ::testing::Test {
protected:
    PickerEndToEnd() {
        std::string pattern = (fs::temp_directory_path() / "wexen-picker-home-XXXXXX").string();
        home_ = ::mkdtemp(pattern.data());
    }
    ~PickerEndToEnd() override { fs::remove_all(home_); }

    Environment env(const std::string& endpoint, const std::string& token = "secret") const {
        return picker_environment(home_, {{"WEXEN_PICKER_PROTOCOL", "1"},
                                          {"WEXEN_PICKER_ENDPOINT", endpoint},
                                          {"WEXEN_PICKER_TOKEN", token}});
    }
    Environment bare(const Environment& extra) const { return picker_environment(home_, extra); }

    std::string home_;
};

TEST_F(PickerEndToEnd, HelpNeedsNoEnvironment) {
    Finished run = run_with_pipes({"--help"}, bare({}));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "Usage: wexen-picker [--config PATH]\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(PickerEndToEnd, FailuresBeforeConnecting) {
    const UnusedPort refusing; // held until the last case has run
    ASSERT_GT(refusing.number(), 0);
    const Environment full = {{"WEXEN_PICKER_PROTOCOL", "1"},
                              {"WEXEN_PICKER_ENDPOINT", "tcp://127.0.0.1:" + std::to_string(refusing.number())},
                              {"WEXEN_PICKER_TOKEN", "t"}};
    auto without = [&](std::initializer_list<std::pair<std::string, std::optional<std::string>>> changes) {
        Environment changed = full;
        for (const auto& [name, value] : changes) {
            if (value)
                changed[name] = *value;
            else
                changed.erase(name);
        }
        return changed;
    };
    struct Case {
        std::vector<std::string> arguments;
        Environment environment;
        std::string line;
    };
    const Case cases[] = {
        {{"--verbose"}, {}, "unknown argument: --verbose"},
        {{"--help", "--config"}, {}, "unknown argument: --help"},
        {{"--Config", "x"}, {}, "unknown argument: --Config"},
        {{"--config"}, {}, "--config requires a picker configuration path"},
        {{"--config", "a", "b"}, {}, "too many arguments"},
        {{}, {}, "WEXEN_PICKER_PROTOCOL is not set: environment variable not found"},
        {{}, without({{"WEXEN_PICKER_PROTOCOL", "1.0"}, {"WEXEN_PICKER_ENDPOINT", std::nullopt}}),
         "invalid picker protocol version: invalid digit found in string"},
        {{}, without({{"WEXEN_PICKER_PROTOCOL", "65536"}}),
         "invalid picker protocol version: number too large to fit in target type"},
        {{}, without({{"WEXEN_PICKER_PROTOCOL", ""}}), "invalid picker protocol version: cannot parse integer from empty string"},
        {{}, without({{"WEXEN_PICKER_PROTOCOL", "0"}}), "Wexen does not offer picker protocol 1"},
        {{}, without({{"WEXEN_PICKER_ENDPOINT", std::nullopt}}),
         "WEXEN_PICKER_ENDPOINT is not set: environment variable not found"},
        {{}, without({{"WEXEN_PICKER_TOKEN", std::nullopt}, {"WEXEN_PICKER_ENDPOINT", "x"}}),
         "WEXEN_PICKER_TOKEN is not set: environment variable not found"},
        {{}, without({{"WEXEN_PICKER_ENDPOINT", "TCP://127.0.0.1:1"}}), "unsupported picker endpoint"},
        {{}, without({{"WEXEN_PICKER_ENDPOINT", "127.0.0.1:1"}}), "unsupported picker endpoint"},
        {{}, without({{"WEXEN_PICKER_ENDPOINT", "tcp:/"}}), "unsupported picker endpoint"},
        {{}, without({{"WEXEN_PICKER_ENDPOINT", "tcp://127.0.0.1"}}),
         "failed to connect to Wexen picker endpoint: invalid socket address syntax"},
        {{}, full, "failed to connect to Wexen picker endpoint: Connection refused (os error 111)"},
    };
    for (const Case& c : cases) {
        Finished run = run_with_pipes(c.arguments, bare(c.environment));
        EXPECT_EQ(run.exit_code, 1) << c.line;
        EXPECT_EQ(run.err, "wexen-picker: " + c.line + "\n");
        EXPECT_EQ(run.out, "") << c.line;
    }
}

TEST_F(PickerEndToEnd, HelloCarriesTheTokenAndAnIncompatibleReadyIsRefused) {
    const std::string refused = "wexen-picker: Wexen returned an incompatible picker handshake\n";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"version":2,"type":"ready","launch_mode":"normal"})", refused},
        {R"({"version":1,"type":"hello","launch_mode":"normal"})", refused},
        {R"({"version":1,"type":"ready","launch_mode":"Elevated"})",
         "wexen-picker: failed to decode picker message: launch_mode: unknown variant `Elevated`, expected `normal` or "
         "`elevated`\n"},
        {R"({"version":1,"type":"ready"} x)", ""}, // not JSON: checked by its prefix below
    };
    for (const auto& [ready, line] : cases) {
        TestHost host(HostScript{.ready = ready});
        Finished run = run_with_pipes({}, env(host.endpoint(), "q\"uo\\te"));
        EXPECT_EQ(run.exit_code, 1) << ready;
        if (line.empty())
            EXPECT_TRUE(run.err.starts_with("wexen-picker: picker frame is not valid JSON: ")) << run.err;
        else
            EXPECT_EQ(run.err, line);
        auto received = host.received();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0],
                  R"({"version":1,"type":"hello","token":"q\"uo\\te","picker":{"name":"wexen-picker","version":"0.13.1"}})");
    }
}

TEST_F(PickerEndToEnd, HostClosingBeforeReadyIsAnIoError) {
    TestHost host(HostScript{.ready = std::nullopt});
    Finished run = run_with_pipes({}, env(host.endpoint()));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "wexen-picker: unexpected end of stream\n");
}

TEST_F(PickerEndToEnd, ConnectsToAnIpv6Literal) {
    TestHost host(HostScript{.ready = std::nullopt}, AF_INET6);
    if (!host.listening())
        GTEST_SKIP() << "no IPv6 loopback here";
    Finished run = run_with_pipes({}, env(host.endpoint()));
    EXPECT_EQ(host.received().size(), 1u); // the hello arrived
    EXPECT_EQ(run.exit_code, 1);
}

TEST_F(PickerEndToEnd, FailedClaimIsReportedWithoutReleaseSteps) {
    TestHost host(HostScript{});
    Finished run = run_with_pipes({}, env(host.endpoint())); // standard input is not a terminal
    EXPECT_EQ(run.exit_code, 1);
    // Standard input is not a terminal and there is no controlling one to open.
    EXPECT_EQ(run.err, "wexen-picker: failed to enable picker raw mode: No such device or address (os error 6)\n");
    EXPECT_EQ(run.out, "");
}

TEST_F(PickerEndToEnd, AcceptedLaunchExitsCleanly) {
    TestHost host(HostScript{});
    PtyPicker picker({}, env(host.endpoint()));
    ASSERT_TRUE(picker.wait_for_output(kClaim));
    ASSERT_TRUE(picker.wait_for_output("Default shell"));
    picker.type("\r");
    Finished run = picker.finish();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.find("wexen-picker:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(kRelease), std::string::npos);
    auto received = host.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1],
              R"({"version":1,"type":"select","request_id":1,"target":{"kind":"default-shell"},"working_directory":{"kind":"inherit"},"exit_behavior":"close"})");
}

TEST_F(PickerEndToEnd, CancelExitsWithZeroWhenTheHostStaysSilent) {
    TestHost host(HostScript{});
    PtyPicker picker({}, env(host.endpoint()));
    ASSERT_TRUE(picker.wait_for_output("Default shell"));
    picker.type("\x1b");
    Finished run = picker.finish();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find(kRelease), std::string::npos);
    auto received = host.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], R"({"version":1,"type":"cancel"})");
}

// A file that the TOML parser refuses leaves "Default shell" and the parse
// error as the status; the picker runs on and exits normally.
TEST_F(PickerEndToEnd, AFavoritesFileThatIsNotTomlIsTheStatus) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> shown; // texts of the status, each within one row
    };
    const Case cases[] = {
        {"U+00A7 after a value", "[[favorites]]\nname = \"Build\"\xc2\xa7\nprogram = \"x\"\n",
         {"failed to parse ", "2 | name = \"Build\"\xc2\xa7"}},
    };
    for (const Case& c : cases) {
        const fs::path config = fs::path(home_) / "picker.wexen.toml";
        std::ofstream(config, std::ios::binary | std::ios::trunc) << c.file;
        TestHost host(HostScript{});
        PtyPicker picker({"--config", config.string()}, env(host.endpoint()));
        ASSERT_TRUE(picker.wait_for_output("Default shell")) << c.what;
        picker.type("\x1b");
        Finished run = picker.finish();
        EXPECT_EQ(run.exit_code, 0) << c.what << ": " << run.out;

        const std::size_t last_frame = run.out.rfind("\x1b[?2026h");
        ASSERT_NE(last_frame, std::string::npos) << c.what;
        ScreenModel screen(100, 30);
        screen.feed(run.out.substr(last_frame));
        for (const std::string& text : c.shown) {
            bool found = false;
            for (std::size_t y = 0; y < screen.rows() && !found; ++y)
                found = screen.find(y, text) != std::string::npos;
            EXPECT_TRUE(found) << c.what << ": " << text;
        }
    }
}

TEST_F(PickerEndToEnd, HostGoneAfterTheClaimRestoresTheTerminalBeforeTheErrorLine) {
    TestHost host(HostScript{.close_after_ready = true});
    PtyPicker picker({}, env(host.endpoint()));
    Finished run = picker.finish();
    EXPECT_EQ(run.exit_code, 1);
    auto claim = run.out.find(kClaim);
    auto release = run.out.find(kRelease);
    auto main_screen = run.out.find(kMainScreen);
    auto line = run.out.find("wexen-picker: unexpected end of stream\r\n");
    ASSERT_NE(claim, std::string::npos) << run.out;
    ASSERT_NE(line, std::string::npos) << run.out;
    EXPECT_LT(claim, release);
    EXPECT_LT(release, main_screen);
    EXPECT_LT(main_screen, line);
}

} // namespace
} // namespace wexen::picker::testing
