/*
 * Forks and execs the program that a select message asks for, waits for it in the foreground and
 * turns its wait status into one exit code. run_launch reads the command and the directory from
 * the JSON before the fork, so the child only has to restore signals, change directory and exec.
 * The exit code then goes to waits_for_key, which decides whether wait_for_key holds the terminal
 * before run_launch returns.
 */
#include "devhost/picker_host/launch_runner.h"

#include "devhost/picker_host/json_members.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace wexen::devhost {
namespace {

// The command line of the launch: the program and its arguments, or the shell.
std::vector<std::string> command_of(const nlohmann::json& request) {
    const nlohmann::json target = member(request, "target");
    // A target of any other kind, or no target at all, falls through to the shell below.
    if (text_member(target, "kind") == "command") {
        std::vector<std::string> command{text_member(target, "program")};
        const nlohmann::json args = member(target, "args");
        // Entries that are not strings are dropped: ["-n", 5, "x"] passes on -n and x.
        if (args.is_array())
            for (const auto& argument : args)
                if (argument.is_string())
                    command.push_back(argument.get<std::string>());
        return command;
    }
    const char* shell = std::getenv("SHELL");
    return {shell != nullptr && *shell != '\0' ? shell : "/bin/sh"};
}

// An empty result makes the child skip chdir and stay in the host's own directory.
std::string directory_of(const nlohmann::json& request) {
    const nlohmann::json directory = member(request, "working_directory");
    return text_member(directory, "kind") == "path" ? text_member(directory, "path") : std::string();
}

void wait_for_key() {
    std::fputs("\r\n[Press any key to close]", stdout);
    std::fflush(stdout);
    termios saved{};
    // This fails when standard input is no terminal; the modes then stay untouched and a plain
    // byte is read.
    bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        // Without ICANON a key arrives before Enter is pressed, and without ECHO it is not
        // printed.
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    char key;
    // Only an interrupted read is repeated; end of input ends the wait just as a key does.
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stdout);
}

} // namespace

bool waits_for_key(const nlohmann::json& request, int exit_code) {
    if (text_member(request, "exit_behavior") != "wait-for-key")
        return false;
    // A missing condition counts as "always".
    auto condition = request.find("wait_for_key_on");
    if (condition == request.end() || *condition == "always")
        return true;
    if (*condition == "failure")
        return exit_code != 0;
    if (*condition == "success")
        return exit_code == 0;
    if (condition->is_array())
        return std::any_of(condition->begin(), condition->end(), [&](const nlohmann::json& code) {
            // Negative, fractional and text entries match nothing. With [1, 130] the pane stays
            // after exit code 1 and after death by SIGINT, which run_launch reports as 128 + 2.
            return code.is_number_unsigned() && code.get<std::uint64_t>() == static_cast<std::uint64_t>(exit_code);
        });
    return false;
}

int run_launch(const nlohmann::json& request) {
    std::vector<std::string> command = command_of(request);
    std::string directory = directory_of(request);
    // Pushes out the host's buffered output so that it appears before the program's own.
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) {
        std::perror("wexen: fork");
        return 1;
    }
    if (child == 0) {
        // An ignored signal stays ignored across exec, and RunPickerDemo ignores these two;
        // without the reset the program would start deaf to Ctrl+C.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGQUIT, SIG_DFL);
        if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
            std::fprintf(stderr, "wexen: cannot change to %s: %s\n", directory.c_str(), std::strerror(errno));
            ::_exit(127);
        }
        std::vector<char*> argv;
        // The pointers refer to the strings in command, which must stay unchanged until exec.
        for (std::string& part : command)
            argv.push_back(part.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        std::fprintf(stderr, "wexen: failed to start %s: %s\n", argv[0], std::strerror(errno));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal gives 128 plus its number, as in shells: SIGKILL (9) becomes 137.
    int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (waits_for_key(request, exit_code)) {
        std::printf("\r\n[Process exited with code %d]", exit_code);
        wait_for_key();
    }
    return exit_code;
}

} // namespace wexen::devhost
