#pragma once
// Claiming and releasing the terminal the picker runs in: raw mode, the
// alternate screen, mouse capture, the hidden cursor and the pane-controls
// claim of the host, and all of it undone again on the way out.
#include "picker/error.h"

#include <cstdint>
#include <string_view>

namespace wexen::picker {

inline constexpr std::string_view kPaneControlsClaim = "\x1b]777;wexen;1;pane-controls;claim\x1b\\";
inline constexpr std::string_view kPaneControlsRelease = "\x1b]777;wexen;1;pane-controls;release\x1b\\";

// On failure nothing of the claim is undone.
Result<> enter_picker_terminal();
// Gives the terminal back; its own failures are ignored.
void leave_picker_terminal();

struct TerminalSize {
    std::uint16_t columns = 0;
    std::uint16_t rows = 0;
};
Result<TerminalSize> terminal_size();

// Writes every byte to standard output.
Result<> write_terminal(std::string_view bytes);

} // namespace wexen::picker
