#include "picker/terminal/event_poll.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace wexen::picker::terminal {
namespace {

using Clock = std::chrono::steady_clock;

int resize_pipe[2] = {-1, -1};

void on_resize(int) {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] auto n = ::write(resize_pipe[1], &byte, 1);
    errno = saved;
}

// The self-pipe and the handler are set up once for the process.
Result<int> resize_fd() {
    static std::once_flag once;
    static std::optional<Error> failure;
    std::call_once(once, [] {
        if (::pipe2(resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            failure = os_error(errno);
            return;
        }
        struct sigaction action{};
        action.sa_handler = on_resize;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(SIGWINCH, &action, nullptr) != 0)
            failure = os_error(errno);
    });
    if (failure)
        return std::unexpected(*failure);
    return resize_pipe[0];
}

bool drain(int fd) {
    char bytes[64];
    bool any = false;
    while (::read(fd, bytes, sizeof bytes) > 0)
        any = true;
    return any;
}

} // namespace

EventPoll::EventPoll(int input_fd, bool watch_resize, int wake_fd)
    : input_fd_(input_fd), watch_resize_(watch_resize), wake_fd_(wake_fd) {}

EventPoll::~EventPoll() = default;

Result<bool> EventPoll::read_available() {
    char bytes[1024];
    for (;;) {
        ssize_t n = ::read(input_fd_, bytes, sizeof bytes);
        if (n > 0) {
            decoder_.feed({bytes, static_cast<std::size_t>(n)});
            return true;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        return std::unexpected(os_error(errno));
    }
}

Result<std::optional<Event>> EventPoll::poll(std::chrono::milliseconds timeout) {
    int resize = -1;
    if (watch_resize_) {
        auto fd = resize_fd();
        if (!fd)
            return std::unexpected(fd.error());
        resize = *fd;
    }
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (auto event = decoder_.next())
            return event;
        // A partial sequence waits only ESC_WAIT for its rest, whatever the timeout.
        auto now = Clock::now();
        std::chrono::milliseconds wait = ESC_WAIT;
        if (!decoder_.has_partial()) {
            if (now >= deadline)
                return std::nullopt;
            wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        }

        // Unused slots hold -1, which poll skips.
        pollfd fds[3] = {{input_fd_, POLLIN, 0}, {resize, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        int ready = ::poll(fds, 3, static_cast<int>(wait.count()));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(os_error(errno));
        }
        if (fds[2].revents & POLLIN)
            return std::nullopt;
        if (resize >= 0 && (fds[1].revents & POLLIN) && drain(resize))
            return std::optional<Event>(std::in_place, std::in_place_type<ResizeEvent>);
        if (ready == 0) {
            if (auto event = decoder_.resolve_partial())
                return event;
            continue;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            auto more = read_available();
            if (!more)
                return std::unexpected(more.error());
            if (!*more) {
                if (auto event = decoder_.next())
                    return event;
                if (auto event = decoder_.resolve_partial())
                    return event;
                return std::unexpected(end_of_stream_error());
            }
        }
    }
}

} // namespace wexen::picker::terminal
