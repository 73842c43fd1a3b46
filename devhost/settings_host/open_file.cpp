#include "devhost/settings_host/open_file.h"

#include "devhost/settings_host/document_model.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace wexen::devhost {
namespace {

constexpr auto kOpenerVerdictWait = std::chrono::seconds(5);
std::vector<pid_t> runningOpeners;

} // namespace

void OpenWithDesktop(const std::filesystem::path& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    std::string program = "xdg-open";
    std::string argument = path.string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw HostError("Could not open " + path.string() + ": xdg-open could not be started (" + std::strerror(error) + ").");

    const auto deadline = std::chrono::steady_clock::now() + kOpenerVerdictWait;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
            throw HostError("Could not open " + path.string() + ": xdg-open " +
                            (WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                               : std::string("was stopped by a signal")) +
                            ".");
        }
        if (done < 0 && errno != EINTR) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    runningOpeners.push_back(pid);
}

void ReapFinishedOpeners() {
    std::erase_if(runningOpeners, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

} // namespace wexen::devhost
