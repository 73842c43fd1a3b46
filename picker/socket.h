#pragma once
// An owned socket descriptor (closed when dropped), and whole writes and reads
// on descriptors.
#include "picker/error.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace wexen::picker {

class SocketHandle {
public:
    SocketHandle() = default;
    explicit SocketHandle(int fd) : fd_(fd) {}
    SocketHandle(SocketHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    SocketHandle& operator=(SocketHandle&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~SocketHandle() { reset(); }

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset();

    // A second handle of the same socket (close-on-exec).
    Result<SocketHandle> duplicate() const;

private:
    int fd_ = -1;
};

// Writes every byte (to a socket, a pipe or a terminal); on a socket a closed
// peer gives an I/O error, never SIGPIPE.
Result<> write_all(int fd, std::string_view bytes);
// Writes every byte with write(2) alone: for terminals, pipes and files,
// where trying send(2) first would only fail.
Result<> write_fully(int fd, std::string_view bytes);
// Reads exactly `size` bytes; end of stream before that is an I/O error.
Result<> read_exact(int fd, char* buffer, std::size_t size);

} // namespace wexen::picker
