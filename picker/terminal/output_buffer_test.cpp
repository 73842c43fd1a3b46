#include "picker/terminal/output_buffer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace wexen::picker::terminal {
namespace {

TEST(OutputBuffer, WritesTheAnsiCommands) {
    OutputBuffer out;
    out.move_to(0, 0);
    out.move_to(79, 23);
    out.set_foreground(Color::palette(8));
    out.set_background(Color::rgb(38, 38, 52));
    out.set_background(Color::terminal_default());
    out.set_foreground(Color::rgb(250, 179, 135));
    out.bold();
    out.normal_intensity();
    out.reset_attributes();
    out.reset_colors();
    out.clear_screen();
    out.print("\xe2\x95\xad");
    out.print_blanks(3);
    out.raw("\x1b[?2026h");
    EXPECT_EQ(out.bytes(), "\x1b[1;1H\x1b[24;80H\x1b[38;5;8m\x1b[48;2;38;38;52m\x1b[49m\x1b[38;2;250;179;135m"
                           "\x1b[1m\x1b[22m\x1b[0m\x1b[0m\x1b[2J\xe2\x95\xad   \x1b[?2026h");
}

TEST(OutputBuffer, FlushWritesEverythingAndEmpties) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    OutputBuffer out;
    out.print("frame");
    ASSERT_TRUE(out.flush_to(fds[1]));
    EXPECT_TRUE(out.empty());
    char bytes[16] = {};
    EXPECT_EQ(::read(fds[0], bytes, sizeof bytes), 5);
    EXPECT_STREQ(bytes, "frame");
    ::close(fds[0]);
    out.print("lost");
    auto failed = out.flush_to(-1); // never an open descriptor
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().chain_text(), "Bad file descriptor (os error 9)");
    EXPECT_TRUE(out.empty());
    ::close(fds[1]);
}

} // namespace
} // namespace wexen::picker::terminal
