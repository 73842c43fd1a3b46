#pragma once
// The length of a UTF-8 sequence from its first byte.

#include <cstddef>

namespace wexen::picker::terminal {

// 2 to 4 for a lead byte of a well-formed sequence, 0 for any other byte.
constexpr std::size_t utf8_sequence_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace wexen::picker::terminal
