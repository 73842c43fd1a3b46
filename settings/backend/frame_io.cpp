/*
 * Sends and receives length-prefixed frames over a PipeEnd. Writing encodes the length and sends
 * it ahead of the payload; reading decodes and checks the length before it takes that many bytes.
 */
#include "settings/backend/frame_io.h"

#include "settings/backend/errors.h"

namespace wexen::settings {

// Shifts make the result independent of the machine's byte order: 258 becomes 02 01 00 00.
std::array<std::byte, 4> EncodeFrameLength(std::int32_t length) {
    const auto bits = static_cast<std::uint32_t>(length);
    return {std::byte(bits & 0xFF), std::byte((bits >> 8) & 0xFF), std::byte((bits >> 16) & 0xFF),
            std::byte((bits >> 24) & 0xFF)};
}

std::int32_t DecodeFrameLength(std::span<const std::byte, 4> header) {
    const std::uint32_t bits = std::to_integer<std::uint32_t>(header[0]) |
                               std::to_integer<std::uint32_t>(header[1]) << 8 |
                               std::to_integer<std::uint32_t>(header[2]) << 16 |
                               std::to_integer<std::uint32_t>(header[3]) << 24;
    // Four FF bytes give -1, which IsValidFrameLength rejects.
    return static_cast<std::int32_t>(bits);
}

// The 64-bit parameter lets a caller check a size before it is narrowed to 32 bits.
bool IsValidFrameLength(std::int64_t length) { return length >= 1 && length <= kMaxFramePayload; }

// The span does not own the payload, so its bytes must live until the task is done. Frames on one
// pipe must not overlap, as header and payload are separate writes.
QCoro::Task<void> WriteFrameAsync(PipeEnd& pipe, std::span<const std::byte> payload, CancellationToken token) {
    const auto header = EncodeFrameLength(static_cast<std::int32_t>(payload.size()));
    co_await pipe.WriteAllAsync(header, token);
    co_await pipe.WriteAllAsync(payload, token);
}

QCoro::Task<std::string> ReadFrameAsync(PipeEnd& pipe, CancellationToken token) {
    std::array<std::byte, 4> header{};
    co_await pipe.ReadExactlyAsync(header, token);
    const std::int32_t length = DecodeFrameLength(header);
    // Must precede the allocation: a negative length would turn into a huge size.
    if (!IsValidFrameLength(length))
        throw InvalidDataError("The settings backend returned an invalid frame length.");
    std::string payload(static_cast<std::size_t>(length), '\0');
    co_await pipe.ReadExactlyAsync(std::as_writable_bytes(std::span(payload)), token);
    co_return payload;
}

} // namespace wexen::settings
