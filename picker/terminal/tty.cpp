#include "picker/terminal/tty.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace wexen::picker::terminal {

Tty::~Tty() {
    disable_raw_mode();
    if (owns_fd_)
        ::close(fd_);
}

Result<int> Tty::input_fd() {
    if (fd_ >= 0)
        return fd_;
    if (::isatty(STDIN_FILENO)) {
        fd_ = STDIN_FILENO;
        return fd_;
    }
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(os_error(errno));
    fd_ = fd;
    owns_fd_ = true;
    return fd_;
}

Result<> Tty::enable_raw_mode() {
    if (saved_)
        return {};
    auto fd = input_fd();
    if (!fd)
        return std::unexpected(fd.error());
    termios original{};
    if (::tcgetattr(*fd, &original) != 0)
        return std::unexpected(os_error(errno));
    termios raw = original;
    ::cfmakeraw(&raw);
    if (::tcsetattr(*fd, TCSANOW, &raw) != 0)
        return std::unexpected(os_error(errno));
    saved_ = original;
    return {};
}

void Tty::disable_raw_mode() {
    if (!saved_)
        return;
    ::tcsetattr(fd_, TCSANOW, &*saved_);
    saved_.reset();
}

Result<TerminalSize> Tty::size() {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        return TerminalSize{ws.ws_col, ws.ws_row};
    auto fd = input_fd();
    if (!fd)
        return std::unexpected(fd.error());
    if (::ioctl(*fd, TIOCGWINSZ, &ws) != 0)
        return std::unexpected(os_error(errno));
    return TerminalSize{ws.ws_col, ws.ws_row};
}

} // namespace wexen::picker::terminal
