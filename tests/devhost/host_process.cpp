/*
 * Starts the wexen binary with pipes on its standard streams and speaks to it in frames: a
 * four-byte little-endian length, then that many bytes of JSON. The constructor spawns the child,
 * and WriteFrame and ReadFrame then carry requests and answers. Standard error is read only in
 * CloseInputAndWait, which also reaps the child. If a test leaves before that, the destructor
 * kills and reaps it.
 */
#include "tests/devhost/host_process.h"

#include "settings/backend/backend_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace wexen::devhost::testing {
namespace {

// Generous: the host runs under sanitizers on a loaded machine.
constexpr int kWaitMilliseconds = 60000;

// O_CLOEXEC leaves the child only the copies dup2 makes. Otherwise the host would hold the write
// end of its own input and miss end of file.
void Pipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

} // namespace

std::string HostPath() { return std::string(WEXEN_OUT_DIR) + "/wexen"; }

HostProcess::HostProcess(std::vector<std::string> arguments, std::vector<std::string> environment) {
    // Writing to a host that has exited then fails with EPIPE, which WriteRaw reports, instead of
    // ending the test program.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    Pipe(in);
    Pipe(out);
    Pipe(err);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    std::vector<std::string> argv = {HostPath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers;
    for (auto& argument : argv) argvPointers.push_back(argument.data());
    argvPointers.push_back(nullptr);
    std::vector<std::string> env = environment;
    auto overridden = [&](const std::string& entry) {
        // The name keeps its '=', so an override of PATH= does not also drop an inherited
        // PATHEXT=.
        auto name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(environment.begin(), environment.end(), [&](const std::string& e) { return e.starts_with(name); });
    };
    for (char** entry = environ; *entry; ++entry)
        if (!overridden(*entry)) env.emplace_back(*entry);
    std::vector<char*> envPointers;
    for (auto& entry : env) envPointers.push_back(entry.data());
    envPointers.push_back(nullptr);

    int error = ::posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
    // The parent also closes its copies of the child's ends, since reads see end of file only when
    // no process holds the write end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    input_ = in[1];
    output_ = out[0];
    errors_ = err[0];
    if (error != 0) throw std::runtime_error(std::string("could not start the host: ") + std::strerror(error));
}

HostProcess::~HostProcess() {
    // CloseInputAndWait sets pid_ to -1 after reaping. The check matters because kill(-1) would
    // signal every process it may reach.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    for (int fd : {input_, output_, errors_})
        if (fd >= 0) ::close(fd);
}

bool HostProcess::ReadExactly(char* data, std::size_t size) {
    std::size_t done = 0;
    // The time-out applies to each wait, not to the whole read, so a slow host that keeps sending
    // does not fail.
    while (done < size) {
        pollfd ready{output_, POLLIN, 0};
        int polled = ::poll(&ready, 1, kWaitMilliseconds);
        if (polled == 0) {
            ADD_FAILURE() << "the host sent nothing for " << kWaitMilliseconds << " ms";
            return false;
        }
        if (polled < 0 && errno == EINTR) continue;
        ssize_t got = ::read(output_, data + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

nlohmann::json HostProcess::ReadFrame() {
    unsigned char header[4];
    if (!ReadExactly(reinterpret_cast<char*>(header), 4)) {
        ADD_FAILURE() << "the host's output ended before a frame";
        return nullptr;
    }
    // Bytes 2c 01 00 00 give 44 + 1 * 256 = 300.
    std::int32_t length = static_cast<std::int32_t>(header[0] | header[1] << 8 | header[2] << 16 |
                                                    static_cast<std::uint32_t>(header[3]) << 24);
    EXPECT_GE(length, 1);
    EXPECT_LE(length, 64 * 1024 * 1024);
    // A negative length would turn into a huge size_t, so it is clamped to an empty body.
    std::string body(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (!ReadExactly(body.data(), body.size())) {
        ADD_FAILURE() << "the host's output ended inside a frame";
        return nullptr;
    }
    // Every frame must also pass the editor's own strict decoder.
    EXPECT_NO_THROW(settings::BackendJsonContext::DecodeResponse(body)) << body.substr(0, 2000);
    return nlohmann::json::parse(body);
}

void HostProcess::WriteRaw(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(input_, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // ASSERT leaves only this function; a caller such as Exchange still goes on to read.
        ASSERT_GT(written, 0) << "writing to the host failed";
        done += static_cast<std::size_t>(written);
    }
}

void HostProcess::WriteFrame(const std::string& body) {
    auto length = static_cast<std::uint32_t>(body.size());
    std::string header = {static_cast<char>(length), static_cast<char>(length >> 8), static_cast<char>(length >> 16),
                          static_cast<char>(length >> 24)};
    WriteRaw(header + body);
}

nlohmann::json HostProcess::Exchange(const nlohmann::json& request) {
    WriteFrame(request.dump());
    return ReadFrame();
}

void HostProcess::DrainErrors() {
    char buffer[4096];
    while (true) {
        pollfd ready{errors_, POLLIN, 0};
        if (::poll(&ready, 1, kWaitMilliseconds) <= 0) break;
        ssize_t got = ::read(errors_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        errorText_.append(buffer, static_cast<std::size_t>(got));
    }
    std::size_t start = 0;
    // Only text ended by a newline becomes a line: "a\nb" yields just "a".
    for (std::size_t end; (end = errorText_.find('\n', start)) != std::string::npos; start = end + 1)
        errorLines_.push_back(errorText_.substr(start, end - start));
}

int HostProcess::CloseInputAndWait() {
    ::close(input_);
    input_ = -1;
    // Draining comes before waitpid, because a host blocked on a full error pipe could not exit.
    DrainErrors();
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // Death by a signal maps as in a shell: SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace wexen::devhost::testing
