#include "settings/backend/backend_process.h"

#include "settings/backend/errors.h"
#include "settings/backend/platform_error.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace wexen::settings {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

class SpawnResources {
public:
    SpawnResources() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnResources() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    Pipe MakePipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw SystemError(PlatformErrorText(errno));
        fds.push_back(ends[0]);
        fds.push_back(ends[1]);
        return {ends[0], ends[1]};
    }
    // Keeps `fd` open after the resources go.
    int Release(int fd) {
        std::erase(fds, fd);
        return fd;
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    std::vector<int> fds;
};

} // namespace

std::shared_ptr<BackendProcess> BackendProcess::Start(const std::string& executable,
                                                      const std::vector<std::string>& arguments) {
    SpawnResources spawn;
    const Pipe input = spawn.MakePipe();
    const Pipe output = spawn.MakePipe();
    const Pipe error = spawn.MakePipe();
    // dup2 clears close-on-exec on the child's 0, 1 and 2 only.
    posix_spawn_file_actions_adddup2(&spawn.actions, input.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&spawn.actions, output.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&spawn.actions, error.write, STDERR_FILENO);
    // An ignored SIGPIPE would survive exec; the backend gets the default.
    sigset_t defaults, mask;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&mask);
    posix_spawnattr_setsigdefault(&spawn.attributes, &defaults);
    posix_spawnattr_setsigmask(&spawn.attributes, &mask);
    posix_spawnattr_setflags(&spawn.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, executable.c_str(), &spawn.actions, &spawn.attributes, argv.data(), environ);
    if (failed != 0)
        throw SystemError(PlatformErrorText(failed));
    return std::shared_ptr<BackendProcess>(new BackendProcess(
        pid, spawn.Release(input.write), spawn.Release(output.read), spawn.Release(error.read)));
}

BackendProcess::BackendProcess(pid_t pid, int input, int output, int error)
    : pid_(pid), input_(input), output_(output), error_(error) {}

BackendProcess::~BackendProcess() {
    if (error_ >= 0)
        ::close(error_);
    if (HasExited())
        return;
    Kill();
    if (HasExited())
        return;
    // A killed child ends soon; reap it without holding up this thread.
    std::thread([pid = pid_] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

int BackendProcess::TakeErrorDescriptor() { return std::exchange(error_, -1); }

bool BackendProcess::HasExited() {
    if (exited_)
        return true;
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid_, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    // ECHILD: someone else reaped it; either way it is gone.
    exited_ = result == pid_ || (result < 0 && errno == ECHILD);
    return exited_;
}

bool BackendProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (HasExited())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void BackendProcess::Kill() {
    // The pid cannot have been reused: it stays ours until we reap it.
    if (!HasExited() && ::kill(pid_, SIGKILL) != 0 && errno != ESRCH)
        throw SystemError(PlatformErrorText(errno));
}

} // namespace wexen::settings
