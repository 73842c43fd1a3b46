#pragma once
// A program started directly (no shell) and detached from this process: it
// runs in a session of its own, so neither the exit of this process nor the
// loss of its terminal ends it. The handle is a pidfd, which keeps naming the
// started process even after its pid has been reused by another one.

#include <string>
#include <sys/types.h>
#include <vector>

namespace wexen::settings {

class ChildProcess {
public:
    // Starts `executable` with `arguments` (argv[1] on) and the environment and
    // working folder of this process. Throws SystemError with the system's
    // text when the program cannot be started.
    static ChildProcess Start(const std::string& executable, const std::vector<std::string>& arguments);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Releases the handle; a process that still runs keeps running, and it
    // is reaped once it ends (it never stays a zombie of this process).
    ~ChildProcess();

    pid_t Id() const noexcept { return pid_; }
    // The pidfd, readable once the process has ended; -1 where the system has
    // none. It stays this object's to close.
    int EndHandle() const noexcept { return pidfd_; }
    // Whether the process has ended; an ended child is reaped here. Throws
    // SystemError when the system cannot tell.
    bool HasExited();

private:
    ChildProcess(pid_t pid, int pidfd) noexcept : pid_(pid), pidfd_(pidfd) {}
    void Release() noexcept;

    pid_t pid_ = -1;
    int pidfd_ = -1;
    bool exited_ = false;
};

} // namespace wexen::settings
