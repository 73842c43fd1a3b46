#include "settings/ui/form/child_process.h"

#include "settings/backend/errors.h"

#include <cerrno>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace wexen::settings {

namespace {

std::string SystemText(int error) {
    return std::generic_category().message(error) + ".";
}

int OpenPidfd(pid_t pid) {
    // glibc 2.36 declares pidfd_open without C linkage; the system call is direct.
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// A child still running when its handle goes is left to run; a thread of
// its own waits for its end and reaps it, so that it does not stay a zombie
// of this process. The thread takes over the pidfd.
void ReapWhenEnded(pid_t pid, int pidfd) noexcept {
    try {
        std::thread([pid, pidfd] {
            siginfo_t info{};
            int result;
            do
                result = pidfd >= 0 ? ::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd), &info, WEXITED)
                                    : ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED);
            while (result < 0 && errno == EINTR);
            if (pidfd >= 0)
                ::close(pidfd);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: it is reaped once this process has ended.
        if (pidfd >= 0)
            ::close(pidfd);
    }
}

} // namespace

ChildProcess ChildProcess::Start(const std::string& executable, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, executable.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw SystemError(SystemText(error));
    // The child is not reaped yet, so its pid cannot have been reused here.
    // Without pidfd support the unreaped pid itself is the handle.
    return ChildProcess(pid, OpenPidfd(pid));
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::exchange(other.pidfd_, -1)),
      exited_(std::exchange(other.exited_, false)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        Release();
        pid_ = std::exchange(other.pid_, -1);
        pidfd_ = std::exchange(other.pidfd_, -1);
        exited_ = std::exchange(other.exited_, false);
    }
    return *this;
}

ChildProcess::~ChildProcess() { Release(); }

void ChildProcess::Release() noexcept {
    if (pid_ > 0 && !exited_) {
        // Reap it if it has already ended; a running one is reaped when it ends.
        try {
            HasExited();
        } catch (const SystemError&) {
        }
        if (!exited_)
            ReapWhenEnded(pid_, std::exchange(pidfd_, -1));
    }
    if (pidfd_ >= 0)
        ::close(pidfd_);
    pidfd_ = -1;
    pid_ = -1;
}

bool ChildProcess::HasExited() {
    if (exited_ || pid_ <= 0)
        return true;
    if (pidfd_ >= 0) {
        pollfd watch{pidfd_, POLLIN, 0};
        int ready;
        do
            ready = ::poll(&watch, 1, 0);
        while (ready < 0 && errno == EINTR);
        if (ready < 0)
            throw SystemError(SystemText(errno));
        if (ready == 0)
            return false;
        siginfo_t info{};
        // Fails with ECHILD when someone else reaped it; it has ended either way.
        ::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_), &info, WEXITED | WNOHANG);
        exited_ = true;
        return true;
    }
    int status = 0;
    pid_t reaped;
    do
        reaped = ::waitpid(pid_, &status, WNOHANG);
    while (reaped < 0 && errno == EINTR);
    if (reaped == 0)
        return false;
    if (reaped < 0 && errno != ECHILD)
        throw SystemError(SystemText(errno));
    exited_ = true;
    return true;
}

} // namespace wexen::settings
