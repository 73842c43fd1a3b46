#pragma once
// The picker's event loop: what start-up hands over, and the loop itself.
#include "picker/app/picker_terminal.h"
#include "picker/channel.h"
#include "picker/error.h"
#include "picker/favorites.h"
#include "picker/protocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wexen::picker {

// Everything start-up prepares for the loop. The terminal is claimed and the
// reader thread runs while the loop does.
struct EventLoopStart {
    int connection = -1;                   // the main thread only writes to it (select, cancel)
    Receiver<HostEvent>* host_events = nullptr; // fed by the reader thread
    const std::vector<Favorite>* favorites = nullptr; // listed after the Default shell entry, in order
    PickerLaunchMode launch_mode = PickerLaunchMode::Normal;
    std::optional<std::string> status;     // initial_status
    std::uint64_t next_request_id = 1;
    TerminalSize terminal;                 // size at start, for the first layout
};

// Success when the host accepted a launch or the user cancelled.
Result<> run_event_loop(EventLoopStart start);

} // namespace wexen::picker
