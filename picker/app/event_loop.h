#pragma once
// The picker's event loop, over two seams: the terminal (draw a frame, wait
// for an event) and the host (write a message, take its answers). One pass
// draws at most one frame, handles at most one host event and at most one
// terminal event.
#include "picker/app/panel_draw.h"
#include "picker/app/picker_state.h"
#include "picker/channel.h"
#include "picker/error.h"
#include "picker/favorites.h"
#include "picker/protocol.h"
#include "picker/terminal/events.h"
#include "picker/terminal/tty.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wexen::picker {

inline constexpr std::chrono::milliseconds kEventWait{50};
inline constexpr std::chrono::milliseconds kCancelWait{2000};

class LoopTerminal {
public:
    virtual ~LoopTerminal() = default;
    virtual Result<PanelLayout> draw_frame(const FrameInputs& inputs) = 0;
    // One event, or none after `timeout` or once the picker is asked to end.
    virtual Result<std::optional<terminal::Event>> poll_event(std::chrono::milliseconds timeout) = 0;
    // The picker was asked to end (an exit signal): the loop ends at once and
    // draws, handles and sends nothing more.
    virtual bool exit_requested() const { return false; }
};

class LoopHost {
public:
    virtual ~LoopHost() = default;
    virtual Result<> send(const PickerMessage& message) = 0;
    // A host event if one is queued; never waits.
    virtual std::optional<HostEvent> try_receive() = 0;
    // Waits up to `timeout` for one host event (or the reader going away).
    virtual std::optional<HostEvent> receive_for(std::chrono::milliseconds timeout) = 0;
};

// Sends cancel, then waits at most kCancelWait for one host event and drops it.
Result<> cancel_and_wait(LoopHost& host);

// Success when the host accepted a launch, the user cancelled, or the
// terminal asked the picker to end.
Result<> run_picker_loop(PickerState& state, LoopTerminal& terminal, LoopHost& host);

// Everything start-up prepares for the loop. The terminal is claimed and the
// reader thread runs while the loop does.
struct EventLoopStart {
    int connection = -1;                   // the main thread only writes to it (select, cancel)
    Receiver<HostEvent>* host_events = nullptr; // fed by the reader thread
    const std::vector<Favorite>* favorites = nullptr; // listed after the Default shell entry, in order
    PickerLaunchMode launch_mode = PickerLaunchMode::Normal;
    std::optional<std::string> status;     // initial_status
    std::uint64_t next_request_id = 1;
    terminal::TerminalSize terminal;       // size at start, for the first layout
};

// The loop on the process's terminal and the host connection. Success when
// the host accepted a launch or the user cancelled.
Result<> run_event_loop(EventLoopStart start);

} // namespace wexen::picker
