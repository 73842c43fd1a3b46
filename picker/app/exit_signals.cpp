#include "picker/app/exit_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace wexen::picker {
namespace {

constexpr std::array<int, 4> kExitSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

volatile std::sig_atomic_t caught_signal = 0;
int wake_pipe[2] = {-1, -1};
std::array<struct sigaction, kExitSignals.size()> former_actions{};
std::array<bool, kExitSignals.size()> installed{};

// Async-signal-safe: a flag and one byte, nothing else.
void on_exit_signal(int signal) {
    const int saved = errno;
    if (caught_signal == 0)
        caught_signal = signal;
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(wake_pipe[1], &byte, 1);
    errno = saved;
}

void restore_former_actions() {
    for (std::size_t i = 0; i < kExitSignals.size(); ++i) {
        if (installed[i])
            ::sigaction(kExitSignals[i], &former_actions[i], nullptr);
        installed[i] = false;
    }
}

} // namespace

Result<> catch_exit_signals() {
    if (wake_pipe[0] < 0 && ::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return std::unexpected(os_error(errno));
    struct sigaction action{};
    action.sa_handler = on_exit_signal;
    sigemptyset(&action.sa_mask);
    for (int signal : kExitSignals)
        sigaddset(&action.sa_mask, signal); // one handler at a time
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kExitSignals.size(); ++i) {
        if (installed[i])
            continue;
        struct sigaction former{};
        if (::sigaction(kExitSignals[i], nullptr, &former) != 0 || former.sa_handler == SIG_IGN)
            continue;
        if (::sigaction(kExitSignals[i], &action, &former_actions[i]) != 0) {
            const int error = errno;
            restore_former_actions();
            return std::unexpected(os_error(error));
        }
        installed[i] = true;
    }
    return {};
}

int exit_signal_fd() { return wake_pipe[0]; }

int caught_exit_signal() { return caught_signal; }

void end_by_caught_exit_signal() {
    restore_former_actions();
    const int signal = caught_signal;
    if (signal == 0)
        return;
    std::signal(signal, SIG_DFL);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal); // only when the default action did not end the process
}

} // namespace wexen::picker
