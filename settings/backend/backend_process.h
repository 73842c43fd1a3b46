#pragma once
// The backend child process: started with posix_spawn on three pipes of our
// own (close-on-exec in this process, so that no other child inherits them),
// killed and waited for by its pid. Standard input and output are PipeEnds for
// the frame exchange; the standard-error descriptor is handed to the error
// drain. Destroying the object never waits for the child: one that is still
// running is killed and reaped on a background thread.

#include "settings/backend/pipe_end.h"

#include <chrono>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace wexen::settings {

class BackendProcess {
public:
    // Runs `executable` with `arguments` (each passed as one argument), the
    // editor's working folder and environment. SystemError with the
    // platform's text when the process cannot be created.
    static std::shared_ptr<BackendProcess> Start(const std::string& executable,
                                                 const std::vector<std::string>& arguments);

    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;
    ~BackendProcess();

    pid_t Pid() const { return pid_; }
    PipeEnd& Input() { return input_; }
    PipeEnd& Output() { return output_; }
    // The read end of the child's standard error; the caller owns it after
    // this (-1 on a second call).
    int TakeErrorDescriptor();

    bool HasExited();
    // Blocks up to `timeout`; true once the child has exited.
    bool WaitForExit(std::chrono::milliseconds timeout);
    // SIGKILL to the child alone (not its descendants) unless it has exited.
    void Kill();

private:
    BackendProcess(pid_t pid, int input, int output, int error);

    pid_t pid_;
    bool exited_ = false;
    PipeEnd input_;
    PipeEnd output_;
    int error_;
};

} // namespace wexen::settings
