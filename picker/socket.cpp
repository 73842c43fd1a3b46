#include "picker/socket.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wexen::picker {

void SocketHandle::reset() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

Result<SocketHandle> SocketHandle::duplicate() const {
    int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return std::unexpected(os_error(errno));
    return SocketHandle(copy);
}

Result<> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL: a peer that has gone gives EPIPE here instead of a
        // SIGPIPE that would end the process.
        ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == ENOTSOCK)
                return write_fully(fd, bytes);
            return std::unexpected(os_error(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Result<> write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(os_error(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Result<> read_exact(int fd, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::recv(fd, buffer + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(os_error(errno));
        }
        if (got == 0)
            return std::unexpected(end_of_stream_error());
        done += static_cast<std::size_t>(got);
    }
    return {};
}

} // namespace wexen::picker
