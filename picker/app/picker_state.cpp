#include "picker/app/picker_state.h"

#include <algorithm>
#include <limits>

namespace wexen::picker {
namespace {

using terminal::KeyCode;
using terminal::KeyEvent;
using terminal::MouseEvent;
using terminal::MouseKind;

constexpr std::size_t kPageRows = 10;
constexpr std::size_t kWheelRows = 3;

std::size_t minus(std::size_t value, std::size_t by) { return value > by ? value - by : 0; }

bool is_char(const KeyEvent& key, std::string_view text) { return key.code == KeyCode::Char && key.text == text; }

void remove_last_char(std::string& text) {
    if (text.empty())
        return;
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.erase(end);
}

// Moves the list selection, or pages the status text when it overflows.
void scroll_or_move(PickerState& state, bool down, std::size_t rows, std::size_t status_rows) {
    std::size_t overflow = status_overflow(state);
    if (overflow > 0)
        state.scroll = down ? std::min(overflow, state.scroll + status_rows) : minus(state.scroll, status_rows);
    else
        state.selection = down ? std::min(state.selection + rows, last_position(state)) : minus(state.selection, rows);
    state.redraw = true;
}

Command handle_key(PickerState& state, const KeyEvent& key) {
    const bool control = key.modifiers.control;
    if (key.code == KeyCode::Esc || (control && is_char(key, "c")) || (is_char(key, "q") && state.filter.empty()))
        return Command::Cancel;
    const std::size_t status_page = std::max<std::size_t>(state.layout.status_lines, 1);
    switch (key.code) {
    case KeyCode::Enter:
        return Command::Launch;
    case KeyCode::Up:
        state.selection = minus(state.selection, 1);
        break;
    case KeyCode::Down:
        state.selection = std::min(state.selection + 1, last_position(state));
        break;
    case KeyCode::Home:
        state.selection = 0;
        break;
    case KeyCode::End:
        state.selection = last_position(state);
        break;
    case KeyCode::PageUp:
        scroll_or_move(state, false, kPageRows, status_page);
        return Command::None;
    case KeyCode::PageDown:
        scroll_or_move(state, true, kPageRows, status_page);
        return Command::None;
    case KeyCode::Backspace:
        remove_last_char(state.filter);
        state.selection = 0;
        break;
    case KeyCode::Char:
        if (control && is_char(key, "k")) {
            state.selection = minus(state.selection, 1);
        } else if (control && is_char(key, "j")) {
            state.selection = std::min(state.selection + 1, last_position(state));
        } else if (!control && !key.modifiers.alt) {
            state.filter += key.text;
            state.selection = 0;
        } else {
            return Command::None;
        }
        break;
    default:
        return Command::None;
    }
    state.redraw = true;
    return Command::None;
}

void handle_mouse(PickerState& state, const MouseEvent& mouse) {
    switch (mouse.kind) {
    case MouseKind::WheelUp:
        scroll_or_move(state, false, kWheelRows, kWheelRows);
        return;
    case MouseKind::WheelDown:
        scroll_or_move(state, true, kWheelRows, kWheelRows);
        return;
    case MouseKind::Press:
        break;
    default:
        return;
    }
    if (mouse.button != terminal::MouseButton::Left)
        return;
    const PanelLayout& layout = state.layout;
    const std::size_t right = minus(std::min<std::size_t>(std::size_t{layout.x} + layout.width, 65535), 2);
    const std::size_t top = layout.list_top;
    const bool on_row = layout.x < mouse.column && mouse.column < right && top <= mouse.row &&
                        mouse.row < top + layout.list_rows;
    if (!on_row)
        return;
    const std::size_t index = layout.first_visible + (mouse.row - top);
    if (index < state.visible.size()) {
        state.selection = index;
        state.redraw = true;
    }
}

std::string rejection_text(const StatusMessage& message) {
    if (message.message)
        return *message.message;
    if (message.reason)
        return *message.reason;
    return std::string(kDefaultRejectionText);
}

} // namespace

void refresh_visible(PickerState& state) {
    state.visible_filter.reset();
    update_visible(state);
}

void update_visible(PickerState& state) {
    if (state.visible_filter != state.filter) {
        state.visible = filter_entries(state.entries, state.filter);
        state.visible_filter = state.filter;
    }
    state.selection = std::min(state.selection, last_position(state));
}

std::size_t last_position(const PickerState& state) { return state.visible.empty() ? 0 : state.visible.size() - 1; }

std::size_t status_overflow(const PickerState& state) {
    return status_overflow(state.status, state.layout.status_lines, state.layout.width);
}

Command handle_terminal_event(PickerState& state, const terminal::Event& event) {
    if (std::holds_alternative<terminal::ResizeEvent>(event)) {
        state.redraw = true;
        return Command::None;
    }
    if (state.pending)
        return Command::None;
    if (const auto* key = std::get_if<KeyEvent>(&event))
        return handle_key(state, *key);
    handle_mouse(state, std::get<MouseEvent>(event));
    return Command::None;
}

Result<LaunchRequest> build_launch_request(const PickerEntry& entry, std::uint64_t request_id) {
    const auto* favorite = std::get_if<Favorite>(&entry);
    if (favorite == nullptr) {
        return LaunchRequest{.request_id = request_id,
                             .target = DefaultShellTarget{},
                             .working_directory = InheritWorkingDirectory{},
                             .exit_behavior = PaneExitBehavior::Close,
                             .wait_for_key_on = std::nullopt};
    }
    if (favorite->program.empty())
        return fail("favorite " + favorite->name + " has an empty program");
    if (favorite->wait_for_key_on && favorite->exit_behavior == PaneExitBehavior::Close)
        return fail("wait_for_key_on requires exit_behavior = \"wait-for-key\"");
    ExitPolicy policy{favorite->wait_for_key_on.value_or(WaitForKeyPreset::Always), favorite->exit_behavior};
    if (auto valid = validate_exit_policy(policy); !valid)
        return std::unexpected(valid.error());
    return LaunchRequest{
        .request_id = request_id,
        .target = LaunchTarget(std::in_place_type<CommandTarget>, favorite->program, favorite->args),
        .working_directory = favorite->working_directory == "inherit"
                                 ? LaunchWorkingDirectory(InheritWorkingDirectory{})
                                 : LaunchWorkingDirectory(PathWorkingDirectory{favorite->working_directory}),
        .exit_behavior = favorite->exit_behavior,
        .wait_for_key_on = favorite->wait_for_key_on,
    };
}

std::optional<LaunchRequest> prepare_launch(PickerState& state) {
    if (state.selection >= state.visible.size())
        return std::nullopt;
    const PickerEntry& entry = state.entries[state.visible[state.selection]];
    const std::uint64_t id = state.next_request_id;
    if (state.next_request_id < std::numeric_limits<std::uint64_t>::max())
        ++state.next_request_id;
    state.scroll = 0;
    state.redraw = true;
    auto request = build_launch_request(entry, id);
    if (!request) {
        state.status = request.error().chain_text();
        state.pending.reset();
        return std::nullopt;
    }
    return std::move(*request);
}

void launch_sent(PickerState& state, std::uint64_t request_id) {
    state.status.reset();
    state.pending = request_id;
}

Result<HostOutcome> handle_host_event(PickerState& state, const HostEvent& event) {
    if (const auto* failure = std::get_if<ReaderFailure>(&event))
        return fail(failure->text);
    const auto& message = std::get<StatusMessage>(event);
    if (message.version != PICKER_PROTOCOL_VERSION)
        return fail(std::string(kIncompatibleResponse));
    if (!state.pending || message.request_id != *state.pending) {
        state.redraw = false;
        return HostOutcome::NextPass;
    }
    if (message.type == "launch-accepted")
        return HostOutcome::Accepted;
    if (message.type == "launch-rejected") {
        state.status = rejection_text(message);
        state.scroll = 0;
        state.pending.reset();
        state.redraw = true;
        return HostOutcome::Continue;
    }
    state.redraw = false;
    return HostOutcome::Continue;
}

} // namespace wexen::picker
