/*
 * Serves one loopback connection as the far end of the picker's framed protocol, on a script. The
 * constructor binds, listens and starts the thread that runs serve(), which takes the hello, sends
 * the scripted ready body and then answers select messages until the peer closes. Bodies collect
 * in received_ without a lock, because received() joins the thread before it reads them. Only the
 * hello flag is shared while the thread runs, under its mutex. Both received() and the destructor
 * therefore block until serve() returns.
 */
#include "tests/picker/test_host.h"

#include "picker/protocol.h"
#include "picker/socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace wexen::picker::testing {
namespace {

// Binds a loopback socket of `family` to a free port; gives the port.
int bind_loopback(int fd, int family) {
    // Zeroed storage leaves the port at 0, so bind picks a free one and getsockname reads it back.
    sockaddr_storage storage{};
    socklen_t length;
    if (family == AF_INET6) {
        auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
        address->sin6_family = AF_INET6;
        address->sin6_addr = in6addr_loopback;
        length = sizeof *address;
    } else {
        auto* address = reinterpret_cast<sockaddr_in*>(&storage);
        address->sin_family = AF_INET;
        address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof *address;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return -1;
    return ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                                    : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
}

std::optional<std::string> read_body(int fd) {
    char length_bytes[4];
    if (!read_exact(fd, length_bytes, 4))
        return std::nullopt;
    std::uint32_t length = 0;
    // The length is little-endian, so the last byte goes in first: 05 01 00 00 gives 0x0105, or
    // 261. The unsigned cast keeps a byte of 0x80 or more from sign-extending over the higher
    // bits.
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | static_cast<unsigned char>(length_bytes[i]);
    std::string body(length, '\0');
    if (!read_exact(fd, body.data(), length))
        return std::nullopt;
    return body;
}

} // namespace

TestHost::TestHost(HostScript script, int family) : script_(std::move(script)), family_(family) {
    int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    port_ = bind_loopback(fd, family);
    // On failure fd_ stays -1 and no thread starts, which is what listening() reports.
    if (port_ < 0 || ::listen(fd, 1) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    thread_ = std::thread(&TestHost::serve, this);
}

TestHost::~TestHost() {
    if (thread_.joinable())
        thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

std::string TestHost::endpoint() const {
    return family_ == AF_INET6 ? "tcp://[::1]:" + std::to_string(port_) : "tcp://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> TestHost::received() {
    if (thread_.joinable())
        thread_.join();
    return received_;
}

void TestHost::serve() {
    pollfd listener{fd_, POLLIN, 0};
    // The limit of 60 s lets a join return even when no picker ever connects.
    if (::poll(&listener, 1, 60'000) <= 0)
        return;
    SocketHandle connection(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection.valid())
        return;
    auto hello = read_body(connection.fd());
    if (!hello)
        return;
    received_.push_back(*hello);
    {
        std::lock_guard lock(hello_mutex_);
        hello_seen_ = true;
    }
    hello_arrived_.notify_all();
    if (script_.silent_after_hello) {
        char byte;
        while (::recv(connection.fd(), &byte, 1, 0) > 0) {
        }
        return;
    }
    if (!script_.ready)
        return;
    (void)write_frame_body(connection.fd(), *script_.ready);
    if (script_.close_after_ready)
        return;
    while (auto body = read_body(connection.fd())) {
        received_.push_back(*body);
        // With exceptions off, a malformed body parses to a discarded value, which is not an
        // object: it is recorded but gets no answer.
        auto message = nlohmann::json::parse(*body, nullptr, false);
        if (!message.is_object() || message.value("type", "") != "select")
            continue;
        nlohmann::json answer = {{"version", 1}, {"type", "launch-accepted"}, {"request_id", message["request_id"]}};
        if (script_.reject_first) {
            answer["type"] = "launch-rejected";
            // The exchange empties the option, so only the first select is rejected; later ones
            // follow accept_launches.
            answer["message"] = *std::exchange(script_.reject_first, std::nullopt);
        } else if (!script_.accept_launches) {
            continue;
        }
        (void)write_frame_body(connection.fd(), answer.dump());
    }
}

bool TestHost::wait_for_hello(std::chrono::seconds timeout) {
    std::unique_lock lock(hello_mutex_);
    // The predicate is tested before waiting, so a hello that came before this call counts too.
    return hello_arrived_.wait_for(lock, timeout, [this] { return hello_seen_; });
}

UnusedPort::UnusedPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (fd_ >= 0)
        port_ = bind_loopback(fd_, AF_INET);
}

UnusedPort::~UnusedPort() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace wexen::picker::testing
