#include "devhost/settings_host/frames.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace wexen::devhost {
namespace {

// Number of bytes read before end of input; -1 on a read error.
std::int64_t ReadFully(int fd, char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

bool WriteFully(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t written = ::write(fd, data + done, size - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

FrameRead ReadFrame(int fd) {
    unsigned char header[4];
    std::int64_t got = ReadFully(fd, reinterpret_cast<char*>(header), sizeof header);
    if (got < 0) return {FrameStatus::Broken, std::string("reading a frame failed: ") + std::strerror(errno)};
    if (got == 0) return {FrameStatus::EndOfInput, {}};
    if (got < 4) return {FrameStatus::Broken, "the input ended inside a frame header"};
    const auto length = static_cast<std::int32_t>(static_cast<std::uint32_t>(header[0]) |
                                                  (static_cast<std::uint32_t>(header[1]) << 8) |
                                                  (static_cast<std::uint32_t>(header[2]) << 16) |
                                                  (static_cast<std::uint32_t>(header[3]) << 24));
    if (length < 1 || length > kMaximumFrameBytes)
        return {FrameStatus::Broken, "invalid frame length " + std::to_string(length)};
    std::string payload(static_cast<std::size_t>(length), '\0');
    got = ReadFully(fd, payload.data(), payload.size());
    if (got < 0) return {FrameStatus::Broken, std::string("reading a frame failed: ") + std::strerror(errno)};
    if (got < length) return {FrameStatus::Broken, "the input ended inside a frame"};
    return {FrameStatus::Frame, std::move(payload)};
}

bool WriteFrame(int fd, std::string_view payload) {
    const auto length = static_cast<std::uint32_t>(payload.size());
    const unsigned char header[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                     static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    return WriteFully(fd, reinterpret_cast<const char*>(header), sizeof header) &&
           WriteFully(fd, payload.data(), payload.size());
}

} // namespace wexen::devhost
