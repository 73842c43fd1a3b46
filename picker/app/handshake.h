#pragma once
// The hello/ready exchange, on the main thread, before the reader exists.
#include "picker/error.h"
#include "picker/protocol.h"

#include <string>

namespace wexen::picker {

// Sends hello with `token` and reads the host's ready; gives its launch mode.
Result<PickerLaunchMode> perform_handshake(int connection, std::string token);

} // namespace wexen::picker
