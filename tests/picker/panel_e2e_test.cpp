// The built wexen-picker's panel on a pseudo-terminal against a test host:
// typing a filter, a rejected launch shown in the panel, choosing again, and
// the terminal given back after the accepted launch.
#include "picker/app/screen_model.h"
#include "tests/picker/picker_process.h"
#include "tests/picker/test_host.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

namespace wexen::picker::testing {
namespace {

namespace fs = std::filesystem;

// Takes one picker through a whole session: filter, rejected launch, second choice, exit. The keys
// are sent in steps, each after the output that shows the picker has reached the state they are
// meant for.
TEST(PickerPanel, FiltersIsRejectedChoosesAgainAndLaunches) {
    // mkdtemp writes the final name over the XXXXXX, so it needs a string it may modify.
    std::string pattern = (fs::temp_directory_path() / "wexen-picker-panel-XXXXXX").string();
    const fs::path home = ::mkdtemp(pattern.data());
    const fs::path config = home / "picker.wexen.toml";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the picker starts.
    std::ofstream(config) << "[[favorites]]\n"
                             "name = \"Build\"\n"
                             "description = \"Compile everything\"\n"
                             "program = \"make\"\n"
                             "tags = [\"build\"]\n"
                             "[[favorites]]\n"
                             "name = \"Logs\"\n"
                             "program = \"journalctl\"\n"
                             "args = [\"-f\"]\n";

    HostScript script;
    // Two lines, and the wait further down looks for the second, so a panel that showed just the
    // first would fail the test.
    script.reject_first = "Logs is not allowed in this pane.\nAsk for the logs group.";
    TestHost host(script);
    PtyPicker picker({"--config", config.string()},
                     picker_environment(home.string(), {{"WEXEN_PICKER_PROTOCOL", "1"},
                                                        {"WEXEN_PICKER_ENDPOINT", host.endpoint()},
                                                        {"WEXEN_PICKER_TOKEN", "secret"}}));
    ASSERT_TRUE(picker.wait_for_output("Type to filter favorites..."));
    ASSERT_TRUE(picker.wait_for_output("Compile everything"));
    // Of the two favorites, "lo" occurs in Logs but in no text of Build, so Enter then launches
    // journalctl.
    picker.type("lo");
    ASSERT_TRUE(picker.wait_for_output("\x1b[38;5;15mlo")); // the filter, in white
    picker.type("\r");
    ASSERT_TRUE(picker.wait_for_output("Ask for the logs group."));
    // Two DEL bytes, one for each letter of "lo", then the down arrow.
    picker.type("\x7f\x7f\x1b[B"); // clear the filter, down to Build
    picker.type("\r");
    Finished run = picker.finish();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.find("wexen-picker:"), std::string::npos);

    // The last frame, before the terminal was given back.
    const std::size_t last_frame = run.out.rfind("\x1b[?2026h");
    // ESC[?2026h begins a synchronized update, so its last occurrence starts the last frame. If
    // there were none, substr would throw on npos.
    ASSERT_NE(last_frame, std::string::npos);
    // The same 100 columns and 30 rows that PtyPicker gives its terminal; another size would put
    // the cells elsewhere.
    ScreenModel screen(100, 30);
    screen.feed(run.out.substr(last_frame));
    bool pending_shown = false, build_selected = false;
    for (std::size_t y = 0; y < screen.rows(); ++y) {
        pending_shown |= screen.find(y, "Starting selected process...") != std::string::npos;
        std::size_t build = screen.find(y, "Build");
        // The colour is read at the cell where the name starts. Palette colour 14 marks the
        // selected row.
        build_selected |= build != std::string::npos && screen.at(build, y).foreground == "38;5;14";
    }
    EXPECT_TRUE(pending_shown);
    EXPECT_TRUE(build_selected);
    // Searching from last_frame on keeps an earlier sequence from matching.
    const std::size_t release = run.out.find("\x1b]777;wexen;1;pane-controls;release\x1b\\", last_frame);
    const std::size_t main_screen = run.out.find("\x1b[?1049l", last_frame);
    EXPECT_NE(release, std::string::npos);
    EXPECT_LT(release, main_screen);

    auto received = host.received();
    // The hello, the rejected select and the accepted select, in that order.
    ASSERT_EQ(received.size(), 3u);
    auto first = nlohmann::json::parse(received[1]);
    auto second = nlohmann::json::parse(received[2]);
    // The second attempt must carry a new id, 2, although the first was turned down.
    EXPECT_EQ(first["request_id"], 1);
    EXPECT_EQ(first["target"]["program"], "journalctl");
    EXPECT_EQ(second["request_id"], 2);
    EXPECT_EQ(second["target"]["program"], "make");
    fs::remove_all(home);
}

TEST(PickerPanel, DemoHostTurnsDownTheFirstLaunchOnRequest) {
    std::string pattern = (fs::temp_directory_path() / "wexen-picker-reject-XXXXXX").string();
    const fs::path home = ::mkdtemp(pattern.data());
    const fs::path config = home / "picker.wexen.toml";
    std::ofstream(config) << "[[favorites]]\n"
                             "name = \"Echo\"\n"
                             "program = \"sh\"\n"
                             "args = [\"-c\", \"echo second-launch-ran\"]\n";

    // No picker variables are passed in, so the picker has to get them from the host.
    PtyPicker demo({"picker-demo", "--reject-first", "--elevated", "--config", config.string()},
                   picker_environment(home.string(), {}), host_program());
    ASSERT_TRUE(demo.wait_for_output("Administrator "));
    // Down arrow and Enter in one write: past the first row to Echo, then launch.
    demo.type("\x1b[B\r");
    ASSERT_TRUE(demo.wait_for_output("Choose an entry again"));
    // Enter alone is enough, because the selection is still on Echo after the rejection.
    demo.type("\r");
    ASSERT_TRUE(demo.wait_for_output("second-launch-ran"));
    Finished run = demo.finish();
    EXPECT_EQ(run.exit_code, 0);
    fs::remove_all(home);
}

} // namespace
} // namespace wexen::picker::testing
