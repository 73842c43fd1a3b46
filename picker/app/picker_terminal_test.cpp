#include "picker/app/picker_terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace wexen::picker {
namespace {

using namespace std::chrono_literals;

// Every frame ends its synchronized update last.
constexpr std::string_view kFrameEnd = "\x1b[?2026l";

// A pseudo-terminal: the picker's side is `slave`, the test reads `master`.
struct Pty {
    int master = -1, slave = -1;
    Pty() {
        winsize size{24, 80, 0, 0};
        EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
    }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
    // What the picker's side has written, up to and including the first
    // `last` (what it writes last). A pseudo-terminal passes the bytes on
    // in the background, so the wait is for them, not for a quiet spell.
    std::string read_through(std::string_view last) {
        std::string bytes;
        char buffer[4096];
        pollfd fd{master, POLLIN, 0};
        while (bytes.find(last) == std::string::npos && ::poll(&fd, 1, 60'000) > 0) {
            ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }
    bool raw() const {
        termios settings{};
        ::tcgetattr(slave, &settings);
        return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0;
    }
};

TEST(ScreenTerminal, ClaimsAndReleasesWithTheExactSequences) {
    Pty pty;
    ASSERT_FALSE(pty.raw());
    ScreenTerminal screen(pty.slave, pty.slave);
    ASSERT_TRUE(screen.enter());
    EXPECT_TRUE(pty.raw());
    EXPECT_EQ(pty.read_through(kPaneControlsClaim),
              "\x1b[?1049h\x1b[?1000h\x1b[?1006h\x1b[?25l\x1b]777;wexen;1;pane-controls;claim\x1b\\");
    EXPECT_EQ(kPaneControlsClaim.size(), 35u);
    EXPECT_EQ(kPaneControlsRelease.size(), 37u);

    screen.leave();
    EXPECT_FALSE(pty.raw());
    // An open synchronized update is ended before the release.
    EXPECT_EQ(pty.read_through("\x1b[?1049l"), "\x1b[?2026l\x1b]777;wexen;1;pane-controls;release\x1b\\\x1b[?25h\x1b[?1006l\x1b[?1000l"
                              "\x1b[?1049l");
}

TEST(ScreenTerminal, DrawsAFrameWithOneWriteAndReadsEvents) {
    Pty pty;
    ScreenTerminal screen(pty.slave, pty.slave);
    ASSERT_TRUE(screen.enter());
    pty.read_through(kPaneControlsClaim);

    std::vector<PickerEntry> entries{DefaultShellEntry{}};
    std::vector<std::size_t> visible{0};
    std::optional<std::string> status;
    auto layout = screen.draw_frame({entries, visible, 0, "", PickerLaunchMode::Normal, status, 0, false});
    ASSERT_TRUE(layout) << layout.error().chain_text();
    EXPECT_EQ(*layout, frame_layout(80, 24, 1, 0, 1));
    std::string frame = pty.read_through(kFrameEnd);
    EXPECT_TRUE(frame.starts_with("\x1b[?2026h"));
    EXPECT_TRUE(frame.ends_with("\x1b[?2026l"));

    ASSERT_EQ(::write(pty.master, "\x1b[B", 3), 3);
    auto event = screen.poll_event(60s);
    ASSERT_TRUE(event && *event);
    const terminal::Event down = terminal::KeyEvent{terminal::KeyCode::Down, {}, {}};
    EXPECT_EQ(**event, down);
    screen.leave();
}

TEST(ScreenTerminal, SendsShapesOnlyWhenTheSwitchIsOne) {
    Pty pty;
    ScreenTerminal screen(pty.slave, pty.slave);
    std::vector<PickerEntry> entries{DefaultShellEntry{}};
    std::vector<std::size_t> visible{0};
    std::optional<std::string> status;
    const FrameInputs inputs{entries, visible, 0, "", PickerLaunchMode::Normal, status, 0, false};
    const std::string shapes = "\x1b]777;wexen;1;shapes;";
    for (const char* value : std::initializer_list<const char*>{"1", "true", nullptr, "1"}) {
        if (value)
            ::setenv("WEXEN_GRID_SHAPES", value, 1);
        else
            ::unsetenv("WEXEN_GRID_SHAPES");
        ASSERT_TRUE(screen.draw_frame(inputs));
        EXPECT_EQ(pty.read_through(kFrameEnd).find(shapes) != std::string::npos,
                  value && std::string_view(value) == "1")
            << (value ? value : "unset");
    }
    ::unsetenv("WEXEN_GRID_SHAPES");
}

TEST(ScreenTerminal, FailedClaimGivesTheTerminalBack) {
    Pty pty;
    int closed = ::open("/dev/null", O_RDONLY); // writes to it fail
    ScreenTerminal screen(closed, pty.slave);
    auto entered = screen.enter();
    ASSERT_FALSE(entered);
    EXPECT_FALSE(pty.raw());
    ::close(closed);
}

TEST(ScreenTerminal, RawModeFailureCarriesItsContext) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ScreenTerminal screen(fds[1], fds[0]);
    auto entered = screen.enter();
    ASSERT_FALSE(entered);
    EXPECT_EQ(entered.error().outermost(), "failed to enable picker raw mode");
    EXPECT_EQ(entered.error().chain().size(), 2u);
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
} // namespace wexen::picker
