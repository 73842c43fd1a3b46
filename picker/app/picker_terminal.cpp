#include "picker/app/picker_terminal.h"

#include "picker/socket.h"

#include <cerrno>
#include <optional>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace wexen::picker {
namespace {

constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";
constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";
constexpr std::string_view kMouseCaptureOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1015h\x1b[?1006h";
constexpr std::string_view kMouseCaptureOff = "\x1b[?1006l\x1b[?1015l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

// The terminal settings before raw mode, while the picker holds the terminal.
std::optional<termios> saved_settings;

Result<> enable_raw_mode() {
    termios settings{};
    if (::tcgetattr(STDIN_FILENO, &settings) != 0)
        return std::unexpected(os_error(errno));
    termios raw = settings;
    ::cfmakeraw(&raw);
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0)
        return std::unexpected(os_error(errno));
    saved_settings = settings;
    return {};
}

void disable_raw_mode() {
    if (saved_settings)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &*saved_settings);
    saved_settings.reset();
}

} // namespace

Result<> write_terminal(std::string_view bytes) { return write_all(STDOUT_FILENO, bytes); }

Result<> enter_picker_terminal() {
    if (auto raw = enable_raw_mode(); !raw)
        return fail("failed to enable picker raw mode", raw.error());
    for (std::string_view step : {kAlternateScreenOn, kMouseCaptureOn, kHideCursor, kPaneControlsClaim})
        if (auto written = write_terminal(step); !written)
            return written;
    return {};
}

void leave_picker_terminal() {
    for (std::string_view step : {kPaneControlsRelease, kShowCursor, kMouseCaptureOff, kAlternateScreenOff})
        (void)write_terminal(step);
    disable_raw_mode();
}

Result<TerminalSize> terminal_size() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return std::unexpected(os_error(errno));
    return TerminalSize{size.ws_col, size.ws_row};
}

} // namespace wexen::picker
