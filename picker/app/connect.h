#pragma once
// Connecting back to the host over TCP.
#include "picker/error.h"
#include "picker/socket.h"

#include <string>
#include <string_view>

namespace wexen::picker {

struct HostAndPort {
    std::string host; // without the brackets of an IPv6 literal
    std::string port;
};

// "host:port", "1.2.3.4:port" or "[::1]:port".
Result<HostAndPort> split_socket_address(std::string_view address);

// Resolves the text after "tcp://" and tries every address in order; TCP
// no-delay is on for the connection that is returned.
Result<SocketHandle> connect_to_host(std::string_view endpoint);

} // namespace wexen::picker
