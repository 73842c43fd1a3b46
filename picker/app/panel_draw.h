#pragma once
// One frame of the picker panel, rendered from scratch into queued output:
// border and title, filter line, list with scroll bar, status lines, key hints,
// and the grid shapes of the frame when they are switched on.

#include "picker/app/panel_layout.h"
#include "picker/app/picker_entry.h"
#include "picker/protocol.h"
#include "picker/error.h"
#include "picker/terminal/output_buffer.h"
#include "picker/terminal/tty.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wexen::picker {

inline constexpr std::string_view kPendingText = "Starting selected process...";
inline constexpr std::string_view kTooSmallText = "Pane picker needs at least 32 columns by 12 rows.";

struct FrameInputs {
    const std::vector<PickerEntry>& entries;
    const std::vector<std::size_t>& visible; // positions in entries, in list order
    std::size_t selection = 0;               // position in visible, already clamped
    std::string_view filter;
    PickerLaunchMode launch_mode = PickerLaunchMode::Normal;
    const std::optional<std::string>& status;
    std::size_t status_scroll = 0;
    bool pending = false;
};

// Queues the frame for a pane of `size` into `out` and returns its layout.
// A refused shapes frame is the error, and `out` should then be dropped.
Result<PanelLayout> render_frame(terminal::OutputBuffer& out, terminal::TerminalSize size, const FrameInputs& inputs,
                                 bool shapes_enabled);

} // namespace wexen::picker
