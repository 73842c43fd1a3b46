/*
 * Proves the picker to the host with the token, then accepts the reply only if both its version
 * and its type match, before its launch mode is used. A failed write or read is returned
 * unchanged.
 */
#include "picker/app/handshake.h"

namespace wexen::picker {

Result<PickerLaunchMode> perform_handshake(int connection, std::string token) {
    PickerHello hello;
    hello.token = std::move(token);
    if (auto written = write_picker_frame(connection, hello); !written)
        return std::unexpected(written.error());
    auto ready = read_ready(connection);
    if (!ready)
        return std::unexpected(ready.error());
    if (ready->version != PICKER_PROTOCOL_VERSION || ready->type != "ready")
        return fail("Wexen returned an incompatible picker handshake");
    return ready->launch_mode;
}

} // namespace wexen::picker
