#pragma once
// Starts the detached reader thread on a duplicate of the connection.
#include "picker/channel.h"
#include "picker/error.h"
#include "picker/protocol.h"
#include "picker/socket.h"

#include <string>
#include <string_view>

namespace wexen::picker {

inline constexpr std::string_view kReaderThreadName = "wexen-picker-reader";

// Linux thread names hold at most 15 bytes.
std::string platform_thread_name(std::string_view name);

Result<> start_reader_thread(const SocketHandle& connection, Sender<HostEvent> events);

} // namespace wexen::picker
