#include "picker/app/picker_loop.h"

namespace wexen::picker {
namespace {

// Enter: write the request for the selected row, if one could be built.
Result<> launch(PickerState& state, LoopHost& host) {
    auto request = prepare_launch(state);
    if (!request)
        return {};
    const std::uint64_t id = request->request_id;
    if (auto sent = host.send(std::move(*request)); !sent)
        return sent;
    launch_sent(state, id);
    return {};
}

enum class PassEnd { Next, Done };

Result<PassEnd> run_pass(PickerState& state, LoopTerminal& terminal, LoopHost& host) {
    refresh_visible(state);
    if (state.redraw) {
        FrameInputs inputs{state.entries,     state.visible, state.selection, state.filter,
                           state.launch_mode, state.status,  state.scroll,    state.pending.has_value()};
        auto layout = terminal.draw_frame(inputs);
        if (!layout)
            return std::unexpected(layout.error());
        state.layout = *layout;
        state.scroll = std::min(state.scroll, status_overflow(state));
    }

    if (auto event = host.try_receive()) {
        auto outcome = handle_host_event(state, *event);
        if (!outcome)
            return std::unexpected(outcome.error());
        if (*outcome == HostOutcome::Accepted)
            return PassEnd::Done;
        if (*outcome == HostOutcome::NextPass)
            return PassEnd::Next;
    } else {
        state.redraw = false;
    }

    auto event = terminal.poll_event(kEventWait);
    if (!event)
        return std::unexpected(event.error());
    if (!*event)
        return PassEnd::Next;
    switch (handle_terminal_event(state, **event)) {
    case Command::None:
        return PassEnd::Next;
    case Command::Launch:
        if (auto launched = launch(state, host); !launched)
            return std::unexpected(launched.error());
        return PassEnd::Next;
    case Command::Cancel:
        if (auto cancelled = cancel_and_wait(host); !cancelled)
            return std::unexpected(cancelled.error());
        return PassEnd::Done;
    }
    return PassEnd::Next;
}

} // namespace

Result<> cancel_and_wait(LoopHost& host) {
    if (auto sent = host.send(CancelRequest{}); !sent)
        return sent;
    host.receive_for(kCancelWait);
    return {};
}

Result<> run_picker_loop(PickerState& state, LoopTerminal& terminal, LoopHost& host) {
    for (;;) {
        auto pass = run_pass(state, terminal, host);
        if (!pass)
            return std::unexpected(pass.error());
        if (*pass == PassEnd::Done)
            return {};
    }
}

} // namespace wexen::picker
