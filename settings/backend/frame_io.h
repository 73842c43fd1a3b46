#pragma once
// The backend's frames, the same in both directions: a signed 32-bit
// little-endian length, then that many bytes of UTF-8 JSON. Valid lengths are
// 1 to 64 MiB.

#include "settings/backend/cancellation.h"
#include "settings/backend/pipe_end.h"

#include <qcoro/qcorotask.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace wexen::settings {

inline constexpr std::int64_t kMaxFramePayload = 67'108'864;

std::array<std::byte, 4> EncodeFrameLength(std::int32_t length);
std::int32_t DecodeFrameLength(std::span<const std::byte, 4> header);
bool IsValidFrameLength(std::int64_t length);

// Writes the header, then the payload. Checking the payload's size is the
// caller's business (it decides what an oversized request means).
QCoro::Task<void> WriteFrameAsync(PipeEnd& pipe, std::span<const std::byte> payload, CancellationToken token);
// Reads one frame's payload. InvalidDataError "The settings backend returned an
// invalid frame length." for a length outside 1 to 64 MiB; EndOfStreamError
// when the stream ends inside the frame.
QCoro::Task<std::string> ReadFrameAsync(PipeEnd& pipe, CancellationToken token);

} // namespace wexen::settings
