#pragma once
// The failure of a terminal operation: the platform's error kind and its text.

#include <cerrno>
#include <string>
#include <system_error>

namespace wexen::picker::terminal {

struct IoError {
    std::errc kind = std::errc::io_error;
    std::string message;

    // The error of the last failed system call, with errno's text.
    static IoError last_os_error() {
        int code = errno;
        return {static_cast<std::errc>(code), std::system_category().message(code) +
                                                   " (os error " + std::to_string(code) + ")"};
    }
};

} // namespace wexen::picker::terminal
