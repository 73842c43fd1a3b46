#pragma once
// Length-prefixed frames on the host's standard input and output: a 4-byte
// little-endian signed length (1 to 64 MiB) and a UTF-8 JSON payload.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wexen::devhost {

inline constexpr std::int64_t kMaximumFrameBytes = 64LL * 1024 * 1024;

enum class FrameStatus { Frame, EndOfInput, Broken };

struct FrameRead {
    FrameStatus status;
    std::string payload;  // Frame: the payload; Broken: why the stream is unusable
};

// Blocks until a whole frame has arrived. End of input before the first byte
// of a frame is the normal end; anywhere else it is a broken stream.
FrameRead ReadFrame(int fd);

// Writes header and payload completely; false when the reader has gone.
bool WriteFrame(int fd, std::string_view payload);

} // namespace wexen::devhost
