#pragma once
// Text as the panel shows it: counted in characters (one character, one cell),
// cut with an ellipsis, status text wrapped into lines, and control characters
// blanked so that text from files or the host cannot drive the terminal.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wexen::picker {

inline constexpr std::string_view kEllipsis = "\xe2\x80\xa6";

// Unicode scalar values in UTF-8 text (a stray byte counts as one).
std::size_t char_count(std::string_view text);

// More than `max` characters: the first max - 1 (not below 0) and "…".
std::string truncate_text(std::string_view text, std::size_t max);

// Every control character (U+0000 to U+001F, U+007F to U+009F) as one blank.
std::string blank_controls(std::string_view text);

// Lines at line feeds, trailing carriage returns dropped, tabs as four blanks,
// other controls blanked, each piece cut into lines of max(width, 1)
// characters; never empty.
std::vector<std::string> wrap_status_text(std::string_view text, std::size_t width);

} // namespace wexen::picker
