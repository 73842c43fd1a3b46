/*
 * Opens the TCP connection to the endpoint the picker is given. The endpoint's address is split
 * into host and port by syntax alone, the host is then resolved, and the resulting addresses are
 * tried in turn until one accepts. Failures in splitting, resolving or connecting share one
 * message and carry the specific reason as their cause.
 */
#include "picker/app/connect.h"

#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace wexen::picker {
namespace {

constexpr std::string_view kConnectFailed = "failed to connect to Wexen picker endpoint";

// The limit of five digits keeps the sum at 99999 or less, so it cannot overflow before the final
// comparison.
bool is_port(std::string_view text) {
    if (text.empty() || text.size() > 5)
        return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 65535;
}

Result<SocketHandle> connect_any(const HostAndPort& address) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port is taken as a number, with no lookup of service names.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (int status = ::getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found); status != 0) {
        // EAI_SYSTEM means the real reason is in errno; other codes have their own text.
        Error cause(status == EAI_SYSTEM ? os_error(errno) : Error(::gai_strerror(status)));
        return fail(std::string(kConnectFailed), std::move(cause));
    }
    // Returned as it is only if the list is empty; otherwise each failed attempt replaces it, so
    // the caller sees the last failure.
    Error last("could not resolve to any addresses");
    for (addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
        SocketHandle socket(::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol));
        if (!socket.valid()) {
            last = os_error(errno);
            continue;
        }
        int result;
        do {
            result = ::connect(socket.fd(), candidate->ai_addr, candidate->ai_addrlen);
        } while (result != 0 && errno == EINTR);
        if (result == 0) {
            ::freeaddrinfo(found);
            return socket;
        }
        last = os_error(errno);
    }
    ::freeaddrinfo(found);
    return fail(std::string(kConnectFailed), std::move(last));
}

} // namespace

Result<HostAndPort> split_socket_address(std::string_view address) {
    const Error invalid("invalid socket address syntax");
    std::string_view host, port;
    if (address.starts_with('[')) {
        auto close = address.find(']');
        // For "[::1]:80" the bracket closes at index 4, a colon must follow at 5, and the port
        // starts at 6.
        if (close == std::string_view::npos || address.substr(close + 1, 1) != ":")
            return std::unexpected(invalid);
        host = address.substr(1, close - 1);
        port = address.substr(close + 2);
        if (host.find(':') == std::string_view::npos) // brackets hold an IPv6 literal only
            return std::unexpected(invalid);
    } else {
        auto colon = address.rfind(':');
        if (colon == std::string_view::npos)
            return std::unexpected(invalid);
        host = address.substr(0, colon);
        port = address.substr(colon + 1);
        // A second colon means an IPv6 address without brackets, where "::1:80" would not show
        // where the port begins.
        if (host.find(':') != std::string_view::npos)
            return std::unexpected(invalid);
    }
    if (host.empty() || !is_port(port))
        return std::unexpected(invalid);
    return HostAndPort{std::string(host), std::string(port)};
}

Result<SocketHandle> connect_to_host(std::string_view endpoint) {
    auto address = split_socket_address(endpoint.substr(endpoint.find("://") + 3));
    if (!address)
        return fail(std::string(kConnectFailed), address.error());
    auto socket = connect_any(*address);
    if (!socket)
        return socket;
    // Small writes are sent at once instead of being held back to be combined.
    int on = 1;
    if (::setsockopt(socket->fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
        return std::unexpected(os_error(errno));
    return socket;
}

} // namespace wexen::picker
