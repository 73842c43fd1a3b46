/*
 * Reads a descriptor on a detached thread and hands each line to a writer callback as an IoError.
 * StartErrorDrain creates the shared state, registers a cancellation callback that signals an
 * eventfd, and starts the thread; the thread polls the descriptor and the eventfd together, so
 * cancellation wakes it even when no data arrives. DrainState owns both descriptors and closes
 * them when its last holder lets go.
 */
#include "settings/backend/error_drain.h"

#include "settings/backend/platform_error.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace wexen::settings {

namespace {

// Held through shared_ptr by the thread and by the cancellation callback, so the callback cannot
// write to an eventfd that the finished thread has already closed.
struct DrainState {
    DrainState(int fd, int wake, CancellationToken lifetime, DiagnosticWriter write)
        : fd(fd), wake(wake), lifetime(std::move(lifetime)), write(std::move(write)) {}
    ~DrainState() {
        ::close(fd);
        ::close(wake);
    }

    int fd;
    int wake; // an eventfd that the lifetime's cancellation signals
    CancellationToken lifetime;
    DiagnosticWriter write;
};

void WriteLine(DrainState& state, std::string_view line) {
    // Drops one carriage return, for lines that end in CR LF. An empty line is still written, as
    // the bare prefix.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    state.write(IoError("Settings backend: " + std::string(line)));
}

void Drain(DrainState& state) {
    std::string pending;
    char buffer[4096];
    for (;;) {
        pollfd watched[2] = {{state.fd, POLLIN, 0}, {state.wake, POLLIN, 0}};
        // Waits without a time limit; data, a hang-up or the eventfd ends the wait.
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw IoError(PlatformErrorText(errno));
        }
        // Checked before the data, so lines still unread at cancellation are dropped.
        if (state.lifetime.IsCancellationRequested())
            return;
        // Tests for any event, not just POLLIN: a hang-up without data must also reach read, which
        // then reports the end of the stream.
        if (watched[0].revents == 0)
            continue;
        const ssize_t got = ::read(state.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            throw IoError(PlatformErrorText(errno));
        }
        if (got == 0) {
            // A last line without a line feed is still written.
            if (!pending.empty())
                WriteLine(state, pending);
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t start = 0;
        // With "ab\ncd" pending this writes "ab", sets start to 3 and leaves "cd" for the next
        // read. Erasing waits until after the loop because the lines are views into pending.
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
            WriteLine(state, std::string_view(pending).substr(start, end - start));
        pending.erase(0, start);
    }
}

// Lets nothing escape, since an exception that leaves a thread's function ends the process.
void RunDrain(DrainState& state) {
    pthread_setname_np(pthread_self(), "wexen-stderr");
    try {
        Drain(state);
    } catch (const IoError& error) {
        if (!state.lifetime.IsCancellationRequested()) {
            // Needs its own try: the handlers below do not catch what this handler throws.
            try {
                state.write(error);
            } catch (...) {
            }
        }
    } catch (...) {
        // Stays inside the drain: it never raises to anyone.
    }
}

} // namespace

void StartErrorDrain(int fd, CancellationToken lifetime, DiagnosticWriter write) {
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        throw SystemError(PlatformErrorText(error));
    }
    // From here on the state closes both descriptors, so the failure path below does not.
    auto state = std::make_shared<DrainState>(fd, wake, lifetime, std::move(write));
    // Registered before the thread starts; a signal sent in between stays in the eventfd and the
    // first poll sees it.
    auto registration = lifetime.Register([state] {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto ignored = ::write(state->wake, &one, sizeof one);
    });
    try {
        std::thread([state, registration = std::move(registration)]() mutable {
            RunDrain(*state);
            registration.Unregister();
        }).detach();
    } catch (const std::system_error& error) {
        throw SystemError(std::string("Could not start the settings backend's error reader: ") + error.what() + ".");
    }
}

} // namespace wexen::settings
