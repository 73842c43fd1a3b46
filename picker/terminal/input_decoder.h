#pragma once
// Turns the bytes a terminal sends in raw mode into key and mouse events:
// control characters, UTF-8 text, CSI and SS3 key sequences, Alt as an ESC
// prefix, and xterm mouse reports (SGR, and the older X10 form).

#include "picker/terminal/events.h"

#include <optional>
#include <string>
#include <string_view>

namespace wexen::picker::terminal {

class InputDecoder {
public:
    void feed(std::string_view bytes) { buffer_ += bytes; }

    // The next complete event, or none when the buffer is empty or holds only
    // the beginning of a sequence. Sequences that mean nothing here are dropped.
    std::optional<Event> next();

    // Whether bytes wait that may begin a longer sequence (a lone ESC, say).
    bool has_partial() const { return !buffer_.empty(); }

    // Called when no more bytes came within the short wait: a waiting ESC is
    // the Esc key, and the bytes after it are decoded afresh by next(); a cut
    // UTF-8 sequence is dropped.
    std::optional<Event> resolve_partial();

private:
    std::string buffer_;
};

} // namespace wexen::picker::terminal
