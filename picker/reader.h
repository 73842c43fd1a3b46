#pragma once
// The body of the reader thread: decodes the host's status messages and hands
// them to the main thread until the first failure.
#include "picker/channel.h"
#include "picker/protocol.h"
#include "picker/socket.h"

namespace wexen::picker {

// Reads status messages from `connection` and sends each on `events`; stops
// when the receiving side is gone, or after sending the text of the first
// read failure. Closes its handle when it stops.
void run_reader(SocketHandle connection, Sender<HostEvent> events);

} // namespace wexen::picker
