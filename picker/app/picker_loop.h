#pragma once
// The picker's event loop over two seams: the terminal (draw a frame, wait for
// an event) and the host (write a message, take its answers). One pass draws
// at most one frame, handles at most one host event and one terminal event.

#include "picker/app/panel_draw.h"
#include "picker/app/picker_state.h"
#include "picker/error.h"
#include "picker/protocol.h"
#include "picker/terminal/events.h"

#include <chrono>
#include <optional>

namespace wexen::picker {

inline constexpr std::chrono::milliseconds kEventWait{50};
inline constexpr std::chrono::milliseconds kCancelWait{2000};

class LoopTerminal {
public:
    virtual ~LoopTerminal() = default;
    virtual Result<PanelLayout> draw_frame(const FrameInputs& inputs) = 0;
    // One event, or none after `timeout`.
    virtual Result<std::optional<terminal::Event>> poll_event(std::chrono::milliseconds timeout) = 0;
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

// Success when the host accepted a launch or the user cancelled.
Result<> run_picker_loop(PickerState& state, LoopTerminal& terminal, LoopHost& host);

} // namespace wexen::picker
