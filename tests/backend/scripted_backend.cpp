// A settings backend for tests that does what its script says, including the
// things a real backend must not do. The client starts it as
//   scripted-backend --settings-host SCRIPT [--picker]
// so the "document path" names the script: one command per line, run in
// order; blank lines and lines starting with "#" are skipped.
//
//   record FILE     append to FILE: "pid N" and "arg TEXT" per argument,
//                   now; later "request BODY" or "size N" per request read,
//                   "pending yes|no" and "end of input"
//   read            read one request frame (end of input: exit 0)
//   read-size       read one request frame, record only its size
//   pending         record whether more input is already waiting
//   drained         wait until the client has read everything written so
//                   far, then record "drained" (nothing if it stops reading)
//   frame JSON      write one frame whose body is the rest of the line
//   padded-ok N     write one frame of exactly N bytes: ok true, padded
//   length N        write only a frame header holding N
//   bytes TEXT      write TEXT as it is, without a header
//   close-stdout    close standard output and go on running
//   stderr TEXT     write TEXT and a line feed to standard error
//   note TEXT       record TEXT now (tells the test how far the script is)
//   gate FILE       wait until FILE exists: the test opens the gate when it
//                   is ready for what follows
//   hang            ignore everything, end input included, until killed
//   exit N          exit with status N at once
// After the last command it reads and drops its input until the end, then
// records "end of input" and exits with status 0, as a well-behaved backend
// does.

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string recordPath;

void Record(const std::string& line) {
    if (recordPath.empty())
        return;
    std::ofstream out(recordPath, std::ios::app | std::ios::binary);
    out << line << '\n';
}

bool ReadExactly(void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(STDIN_FILENO, bytes, size);
        if (got == 0)
            return false;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

void WriteAll(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            std::exit(3);
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
}

void WriteHeader(std::int64_t length) {
    const auto bits = static_cast<std::uint32_t>(length);
    const unsigned char header[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                     static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    WriteAll(header, 4);
}

void WriteFrame(const std::string& body) {
    WriteHeader(static_cast<std::int64_t>(body.size()));
    WriteAll(body.data(), body.size());
}

[[noreturn]] void EndOfInput() {
    Record("end of input");
    std::exit(0);
}

// One request's body; ends the backend when the input has ended.
std::string ReadRequest() {
    unsigned char header[4];
    if (!ReadExactly(header, 4))
        EndOfInput();
    const std::uint32_t length = header[0] | header[1] << 8 | header[2] << 16 | std::uint32_t(header[3]) << 24;
    std::string body(length, '\0');
    if (!ReadExactly(body.data(), body.size()))
        EndOfInput();
    return body;
}

[[noreturn]] void Hang() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

void Run(const std::string& command, const std::string& rest, const std::vector<std::string>& arguments) {
    if (command == "record") {
        recordPath = rest;
        Record("pid " + std::to_string(::getpid()));
        for (const auto& argument : arguments)
            Record("arg " + argument);
    } else if (command == "read") {
        Record("request " + ReadRequest());
    } else if (command == "read-size") {
        Record("size " + std::to_string(ReadRequest().size()));
    } else if (command == "pending") {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        Record(std::string("pending ") + (::poll(&input, 1, 0) > 0 ? "yes" : "no"));
    } else if (command == "drained") {
        // A pipe tells its writer nothing when it empties: look, and stop
        // looking when nobody reads it any more.
        for (int unread = 0; ::ioctl(STDOUT_FILENO, FIONREAD, &unread) == 0 && unread > 0;) {
            pollfd output{STDOUT_FILENO, 0, 0};
            if (::poll(&output, 1, 1) > 0 && (output.revents & POLLERR) != 0)
                return;
        }
        Record("drained");
    } else if (command == "frame") {
        WriteFrame(rest);
    } else if (command == "padded-ok") {
        const std::string head = "{\"ok\":true,\"error\":\"", tail = "\"}";
        const auto size = std::stoull(rest);
        WriteFrame(head + std::string(size - head.size() - tail.size(), 'x') + tail);
    } else if (command == "length") {
        WriteHeader(std::stoll(rest));
    } else if (command == "bytes") {
        WriteAll(rest.data(), rest.size());
    } else if (command == "close-stdout") {
        ::close(STDOUT_FILENO);
    } else if (command == "stderr") {
        const std::string line = rest + "\n";
        [[maybe_unused]] auto ignored = ::write(STDERR_FILENO, line.data(), line.size());
    } else if (command == "note") {
        Record(rest);
    } else if (command == "gate") {
        // A file appearing tells nobody: look until it is there.
        while (::access(rest.c_str(), F_OK) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else if (command == "hang") {
        Hang();
    } else if (command == "exit") {
        std::_Exit(std::stoi(rest));
    } else {
        std::cerr << "scripted-backend: unknown command " << command << "\n";
        std::exit(2);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: scripted-backend --settings-host SCRIPT [--picker]\n";
        return 2;
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::ifstream script(argv[2]);
    if (!script) {
        std::cerr << "scripted-backend: cannot read " << argv[2] << "\n";
        return 2;
    }
    for (std::string line; std::getline(script, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto space = line.find(' ');
        Run(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1), arguments);
    }
    char sink[4096];
    while (::read(STDIN_FILENO, sink, sizeof sink) > 0) {
    }
    EndOfInput();
}
