#pragma once
// How many terminal cells a character takes, as terminals lay text out: East
// Asian Wide and Fullwidth characters and emoji shown as emoji take two,
// combining marks and other zero-width characters none, the rest one.

namespace wexen::picker::terminal {

// 0, 1 or 2 for one Unicode scalar value.
int cell_width(char32_t character);

} // namespace wexen::picker::terminal
