#include "tests/picker/picker_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace wexen::picker::testing {
namespace {

struct ExecArguments {
    std::vector<std::string> storage;
    std::vector<char*> argv, envp;

    ExecArguments(const std::string& program, const std::vector<std::string>& arguments,
                  const Environment& environment) {
        storage.push_back(program);
        storage.insert(storage.end(), arguments.begin(), arguments.end());
        std::size_t argument_count = storage.size();
        for (const auto& [name, value] : environment)
            storage.push_back(name + "=" + value);
        for (std::size_t i = 0; i < storage.size(); ++i)
            (i < argument_count ? argv : envp).push_back(storage[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
    }
    [[noreturn]] void exec() {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
};

// The child's wait status, once it has ended; -1 when it cannot be had.
int wait_status(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

int exit_code_of(int status) {
    if (status < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

std::string picker_program() { return std::string(WEXEN_OUT_DIR) + "/wexen-picker"; }
std::string host_program() { return std::string(WEXEN_OUT_DIR) + "/wexen"; }

Environment picker_environment(const std::string& home, const Environment& extra) {
    Environment environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text(*entry);
        auto equals = text.find('=');
        if (equals == std::string::npos || text.starts_with("WEXEN_PICKER_"))
            continue;
        environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    environment["HOME"] = home;
    environment["XDG_CONFIG_HOME"] = home + "/.config";
    for (const auto& [name, value] : extra)
        environment[name] = value;
    return environment;
}

Finished run_with_pipes(const std::vector<std::string>& arguments, const Environment& environment) {
    ExecArguments exec(picker_program(), arguments, environment);
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDONLY);
        ::setsid(); // no controlling terminal: the picker finds none to claim
        ::dup2(null, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        exec.exec();
    }
    ::close(out[1]);
    ::close(err[1]);
    Finished finished;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&finished.out, &finished.err};
    int open_count = 2;
    while (open_count > 0) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
    finished.exit_code = exit_code_of(wait_status(pid));
    return finished;
}

PtyPicker::PtyPicker(const std::vector<std::string>& arguments, const Environment& environment,
                     const std::string& program) {
    ExecArguments exec(program, arguments, environment);
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0)
        throw std::runtime_error("forkpty");
    if (pid_ == 0)
        exec.exec();
}

PtyPicker::~PtyPicker() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        wait_status(pid_);
    }
    if (master_ >= 0)
        ::close(master_);
}

bool PtyPicker::read_some(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) <= 0)
        return true;
    char buffer[4096];
    ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0)
        return false; // EIO: the picker and everything it started have closed the terminal
    out_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

bool PtyPicker::wait_for_output(const std::string& text, std::chrono::seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (out_.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || !read_some(100))
            return out_.find(text) != std::string::npos;
    }
    return true;
}

void PtyPicker::signal(int number) { ::kill(pid_, number); }

termios PtyPicker::settings() const {
    termios settings{};
    ::tcgetattr(master_, &settings); // on Linux a master reports its terminal's settings
    return settings;
}

void PtyPicker::type(const std::string& keys) {
    if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        throw std::runtime_error("write to the terminal");
}

Finished PtyPicker::finish() {
    // The output has ended once every holder of the terminal has closed it
    // (the read fails with EIO): the program and whatever it started are gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (read_some(100)) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL); // a guard only: the exit code fails the test
            break;
        }
    }
    Finished finished;
    const int status = wait_status(pid_);
    finished.exit_code = exit_code_of(status);
    finished.signal = status >= 0 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    pid_ = -1;
    finished.out = out_;
    return finished;
}

} // namespace wexen::picker::testing
