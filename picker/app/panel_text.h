#pragma once
// Text as the panel shows it: measured in terminal cells (a wide character
// takes two, a combining mark none), cut with an ellipsis, status text
// wrapped into lines, and control characters blanked so that text from files
// or the host cannot drive the terminal.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wexen::picker {

inline constexpr std::string_view kEllipsis = "\xe2\x80\xa6";

// Unicode scalar values in UTF-8 text (a stray byte counts as one).
std::size_t char_count(std::string_view text);

// Terminal cells the text takes (a stray byte takes one).
std::size_t cell_count(std::string_view text);

// The longest start of `text` that fits in `cells`; zero-width characters
// right after it stay with the character they belong to.
std::string_view take_cells(std::string_view text, std::size_t cells);

// Wider than `max` cells: the start that fits in max - 1 cells (not below 0)
// and "…". A two-cell character is never split, so the result can be one
// cell narrower than `max`.
std::string truncate_text(std::string_view text, std::size_t max);

// Every control character (U+0000 to U+001F, U+007F to U+009F) as one blank.
std::string blank_controls(std::string_view text);

// Lines at line feeds, trailing carriage returns dropped, tabs as four blanks,
// other controls blanked, each piece cut into lines of at most max(width, 1)
// cells (a wide character that does not fit starts the next line); never empty.
std::vector<std::string> wrap_status_text(std::string_view text, std::size_t width);

} // namespace wexen::picker
