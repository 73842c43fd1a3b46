// The built wexen-picker ended by a signal from outside (a closing pane, kill,
// a session ending): the terminal is given back with the bytes of a normal
// exit, the host hears nothing more, and the picker ends by that signal.
#include "tests/picker/picker_process.h"
#include "tests/picker/test_host.h"
#include "tests/support/temporary_folder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace wexen::picker::testing {
namespace {

using namespace std::chrono_literals;

const std::string kFrameEnd = "\x1b[?2026l";
// Synchronized output ended, pane controls released, cursor shown, mouse
// capture off, main screen.
const std::string kRelease = kFrameEnd + "\x1b]777;wexen;1;pane-controls;release\x1b\\" + "\x1b[?25h" +
                             "\x1b[?1006l\x1b[?1000l" + "\x1b[?1049l";

Environment picker_env(const test_files::TemporaryFolder& home, const TestHost& host) {
    return picker_environment(home.Path().string(), {{"WEXEN_PICKER_PROTOCOL", "1"},
                                                     {"WEXEN_PICKER_ENDPOINT", host.endpoint()},
                                                     {"WEXEN_PICKER_TOKEN", "secret"}});
}

bool cooked(const termios& settings) {
    return (settings.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG);
}

TEST(PickerExitSignals, GiveTheTerminalBackAsANormalExitAndEndByTheSameSignal) {
    // SIGQUIT's default action would write a core file.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    struct Case {
        const char* name;
        int signal; // 0: the user closes the picker with Esc
    };
    const Case cases[] = {{"Esc", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"SIGQUIT", SIGQUIT}};
    for (const Case& c : cases) {
        test_files::TemporaryFolder home("wexen-picker-signal");
        TestHost host(HostScript{});
        PtyPicker picker({}, picker_env(home, host));
        ASSERT_TRUE(picker.wait_for_output("Default shell")) << c.name;
        ASSERT_TRUE(picker.wait_for_output(kFrameEnd)) << c.name;
        ASSERT_FALSE(cooked(picker.settings())) << c.name;
        if (c.signal != 0)
            picker.signal(c.signal);
        else
            picker.type("\x1b");
        Finished run = picker.finish();

        EXPECT_EQ(run.signal, c.signal) << c.name;
        EXPECT_EQ(run.exit_code, c.signal == 0 ? 0 : 128 + c.signal) << c.name;
        // The last frame, then the release and nothing after it.
        EXPECT_TRUE(run.out.ends_with(kFrameEnd + kRelease)) << c.name << ": " << run.out.substr(run.out.size() - 80);
        EXPECT_TRUE(cooked(picker.settings())) << c.name;
        const std::size_t messages = host.received().size();
        EXPECT_EQ(messages, c.signal == 0 ? 2u : 1u) << c.name; // hello, and cancel only after Esc
    }
}

TEST(PickerExitSignals, BeforeTheTerminalIsClaimedASignalKeepsItsDefaultAction) {
    test_files::TemporaryFolder home("wexen-picker-signal");
    TestHost host(HostScript{.silent_after_hello = true});
    PtyPicker picker({}, picker_env(home, host));
    ASSERT_TRUE(host.wait_for_hello(60s));
    picker.signal(SIGTERM); // while the picker waits for the host's ready
    Finished run = picker.finish();
    EXPECT_EQ(run.signal, SIGTERM);
    EXPECT_EQ(run.out, "");
}

} // namespace
} // namespace wexen::picker::testing
