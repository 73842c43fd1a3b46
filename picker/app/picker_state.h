#pragma once
// The picker's loop state and its rules: keys and mouse, the launch request
// built from the selected row, and the host's answers. Pure: no terminal and
// no socket, so every rule can be tested on its own.

#include "picker/app/panel_layout.h"
#include "picker/app/picker_entry.h"
#include "picker/error.h"
#include "picker/protocol.h"
#include "picker/terminal/events.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wexen::picker {

inline constexpr std::string_view kIncompatibleResponse = "Wexen sent an incompatible picker response";
inline constexpr std::string_view kDefaultRejectionText = "Wexen rejected the launch.";

struct PickerState {
    std::vector<PickerEntry> entries; // Default shell, then the favorites
    std::string filter;
    std::vector<std::size_t> visible; // recomputed when the filter changes
    // The filter `visible` was computed for; none when it must be computed again.
    std::optional<std::string> visible_filter;
    std::size_t selection = 0;        // position in visible
    std::size_t scroll = 0;           // first status line shown
    std::optional<std::string> status;
    std::optional<std::uint64_t> pending; // request id of the select awaiting its answer
    std::uint64_t next_request_id = 1;
    bool redraw = true;
    PanelLayout layout;
    PickerLaunchMode launch_mode = PickerLaunchMode::Normal;
};

// The visible list for the filter, the selection kept on it.
void refresh_visible(PickerState& state);
// Step 1 of a pass: refresh_visible only when the filter is not the one the
// visible list was computed for (the entries never change while the loop
// runs), so an idle pass filters nothing.
void update_visible(PickerState& state);
// The last visible position, 0 when none is visible.
std::size_t last_position(const PickerState& state);
// Wrapped status lines that do not fit the last frame's status area.
std::size_t status_overflow(const PickerState& state);

// What a terminal event asks of the loop beyond the state change.
enum class Command { None, Launch, Cancel };
Command handle_terminal_event(PickerState& state, const terminal::Event& event);

Result<LaunchRequest> build_launch_request(const PickerEntry& entry, std::uint64_t request_id);

// The launch request for the selected row, with its id used up; nothing when
// no row is visible or building failed (the status then shows why).
std::optional<LaunchRequest> prepare_launch(PickerState& state);
// After the request was written: the launch is pending.
void launch_sent(PickerState& state, std::uint64_t request_id);

// What one host event means for the loop.
enum class HostOutcome {
    Continue,  // go on to the terminal wait of this pass
    NextPass,  // a stale answer was dropped; start the next pass at once
    Accepted,  // the host accepted the pending launch
};
Result<HostOutcome> handle_host_event(PickerState& state, const HostEvent& event);

} // namespace wexen::picker
