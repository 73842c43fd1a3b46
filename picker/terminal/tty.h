#pragma once
// The controlling terminal: standard input when it is a terminal, otherwise
// /dev/tty. Raw mode is set on it through termios and undone from the saved
// settings.

#include "picker/error.h"

#include <cstdint>
#include <optional>
#include <termios.h>

namespace wexen::picker::terminal {

struct TerminalSize {
    std::uint16_t columns = 0;
    std::uint16_t rows = 0;
};

class Tty {
public:
    // With fd < 0, standard input when it is a terminal, else /dev/tty;
    // otherwise `fd`, which is not closed here.
    explicit Tty(int fd = -1) : fd_(fd) {}
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;
    ~Tty();

    // Opens the terminal for input if not open yet.
    Result<int> input_fd();

    Result<> enable_raw_mode();
    // Restores the settings saved by enable_raw_mode; nothing when not raw.
    void disable_raw_mode();
    bool raw() const { return saved_.has_value(); }

    // The size of the terminal behind standard output, else of the input terminal.
    Result<TerminalSize> size();

private:
    int fd_ = -1;
    bool owns_fd_ = false;
    std::optional<termios> saved_;
};

} // namespace wexen::picker::terminal
