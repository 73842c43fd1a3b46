#pragma once
// The Unicode rules of the favorites file: White_Space trimming and the full
// lower-case mapping (final sigma included) used to find duplicates.
#include <string>
#include <string_view>

namespace wexen::picker {

// `text` without leading and trailing White_Space characters.
std::string_view trim_white_space(std::string_view text);

// `text` lower-cased by the full Unicode mapping; not case folding.
std::string lower_case_full(std::string_view text);

} // namespace wexen::picker
