/*
 * Turns the demo's command line into a picker process and, once that has ended, into the program
 * chosen there. The listener has to exist before the fork, because the endpoint handed over in the
 * environment contains its port. The accepted select is kept until wait_for has collected the
 * picker, so picker and program do not use the terminal at the same time.
 */
#include "devhost/picker_host/picker_host.h"

#include "devhost/picker_host/launch_runner.h"
#include "devhost/picker_host/picker_session.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace wexen::devhost {
namespace {

std::filesystem::path picker_program() {
    // If the link cannot be read, self is empty and the result is the relative path wexen-picker,
    // which execv looks up in the current directory.
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return self.parent_path() / "wexen-picker";
}

// Starts the picker in this terminal with the host's three variables.
pid_t start_picker(const std::filesystem::path& program, const std::optional<std::string>& config,
                   const std::string& endpoint, const std::string& token) {
    std::fflush(nullptr);
    pid_t child = ::fork();
    // The parent leaves here with the child's id, or with -1 when the fork failed; everything
    // below runs in the child.
    if (child != 0)
        return child;
    // Undoes the ignoring set up in RunPickerDemo, which would otherwise carry over into the
    // picker.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    ::setenv("WEXEN_PICKER_ENDPOINT", endpoint.c_str(), 1);
    ::setenv("WEXEN_PICKER_TOKEN", token.c_str(), 1);
    ::setenv("WEXEN_PICKER_PROTOCOL", "1", 1);
    std::string path = program.string();
    std::vector<char*> argv{path.data()};
    // Both strings are named variables because argv keeps pointers into them until execv.
    std::string option = "--config", value = config.value_or("");
    if (config) {
        argv.push_back(option.data());
        argv.push_back(value.data());
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::fprintf(stderr, "wexen: failed to start %s: %s\n", path.c_str(), std::strerror(errno));
    ::_exit(127);
}

int wait_for(pid_t child) {
    int status = 0;
    // An interrupted wait is repeated; any other failure is reported as exit code 1.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int RunPickerDemo(int argc, char** argv) {
    std::optional<std::string> config;
    DemoAnswers answers;
    for (int i = 2; i < argc; ++i) {
        // A second --config, or one without a value after it, falls through to the usage message.
        if (std::string_view(argv[i]) == "--config" && i + 1 < argc && !config) {
            config = argv[++i];
        } else if (std::string_view(argv[i]) == "--elevated") {
            answers.elevated = true;
        } else if (std::string_view(argv[i]) == "--reject-first") {
            answers.reject_first = true;
        } else {
            std::fputs("usage: wexen picker-demo [--config PATH] [--elevated] [--reject-first]\n", stderr);
            return 2;
        }
    }
    PickerListener listener;
    if (!listener.ok()) {
        std::perror("wexen: cannot listen on 127.0.0.1");
        return 1;
    }
    // Like a shell, the host leaves Ctrl+C and Ctrl+\ to the program in front.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGQUIT, SIG_IGN);

    const std::string token = random_token();
    pid_t picker = start_picker(picker_program(), config, listener.endpoint(), token);
    if (picker < 0) {
        std::perror("wexen: fork");
        return 1;
    }
    std::optional<AcceptedLaunch> launch = listener.serve(token, picker, answers);
    // Collects the picker even when serve found it already gone, since the check there leaves the
    // exit status in place.
    int picker_status = wait_for(picker);
    // An accepted launch runs only if the picker also ended with 0. Otherwise the picker's status
    // becomes the host's, so a cancel that exits with 0 gives 0.
    if (!launch || picker_status != 0)
        return picker_status;
    return run_launch(launch->request);
}

} // namespace wexen::devhost
