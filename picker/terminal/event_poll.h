#pragma once
// Waits for one key, mouse or resize event on a terminal input descriptor.
// Resizes come from SIGWINCH through a self-pipe; a lone ESC is told from the
// start of a sequence by a short wait for more bytes.

#include "picker/terminal/events.h"
#include "picker/terminal/input_decoder.h"
#include "picker/error.h"

#include <chrono>
#include <optional>

namespace wexen::picker::terminal {

// How long a lone ESC waits for the rest of a sequence.
inline constexpr std::chrono::milliseconds ESC_WAIT{30};

class EventPoll {
public:
    // input_fd is read, never closed. With watch_resize, SIGWINCH becomes a
    // ResizeEvent (one process-wide handler). While wake_fd (when not -1) is
    // readable, poll returns at once with no event: the caller has been asked
    // to stop waiting.
    explicit EventPoll(int input_fd, bool watch_resize = true, int wake_fd = -1);
    EventPoll(const EventPoll&) = delete;
    EventPoll& operator=(const EventPoll&) = delete;
    ~EventPoll();

    // One event, or none when timeout passed without one.
    Result<std::optional<Event>> poll(std::chrono::milliseconds timeout);

private:
    // Reads what is there; false at end of input.
    Result<bool> read_available();

    int input_fd_;
    bool watch_resize_;
    int wake_fd_;
    InputDecoder decoder_;
};

} // namespace wexen::picker::terminal
