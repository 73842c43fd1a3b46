#pragma once
// UTF-8 checks and the replacement form of text that is not valid UTF-8.
#include <string>
#include <string_view>

namespace wexen::picker {

bool is_valid_utf8(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

} // namespace wexen::picker
