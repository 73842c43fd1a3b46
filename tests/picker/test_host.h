#pragma once
// A scripted stand-in for the terminal's picker side, on loopback, serving
// one connection on its own thread.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace wexen::picker::testing {

struct HostScript {
    // The ready body, or nothing to close the connection after hello.
    std::optional<std::string> ready = R"({"version":1,"type":"ready","launch_mode":"normal"})";
    // Say nothing after hello, keeping the connection open until the picker goes.
    bool silent_after_hello = false;
    bool close_after_ready = false;
    bool accept_launches = true; // answer each select with launch-accepted
    // Answer the first select with launch-rejected and this message instead.
    std::optional<std::string> reject_first = std::nullopt;
};

class TestHost {
public:
    explicit TestHost(HostScript script, int family = AF_INET);
    ~TestHost();

    bool listening() const { return fd_ >= 0; }
    std::string endpoint() const;
    // The frame bodies the picker sent, once the connection has ended.
    std::vector<std::string> received();
    // Whether the hello arrived within `timeout`.
    bool wait_for_hello(std::chrono::seconds timeout);

private:
    void serve();
    HostScript script_;
    int family_;
    int fd_ = -1;
    int port_ = 0;
    std::vector<std::string> received_;
    // The serving thread sets the flag and the test waits on it.
    std::mutex hello_mutex_;
    std::condition_variable hello_arrived_;
    bool hello_seen_ = false;
    std::thread thread_;
};

// A loopback port that nothing listens on while this object lives: its
// socket holds the port, bound but not listening, so a connection is refused
// and no other socket (of a test running beside this one) can take the port.
class UnusedPort {
public:
    UnusedPort();
    ~UnusedPort();
    UnusedPort(const UnusedPort&) = delete;
    UnusedPort& operator=(const UnusedPort&) = delete;

    int number() const { return port_; }

private:
    int fd_ = -1;
    int port_ = -1;
};

} // namespace wexen::picker::testing
