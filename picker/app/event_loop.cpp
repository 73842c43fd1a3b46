#include "picker/app/event_loop.h"

#include "picker/app/picker_terminal.h"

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
    if (terminal.exit_requested())
        return PassEnd::Done;
    update_visible(state);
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
    if (!*event || terminal.exit_requested())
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

// The host connection: the main thread writes, the reader thread's channel
// brings the answers.
class ConnectionHost : public LoopHost {
public:
    ConnectionHost(int connection, Receiver<HostEvent>& events) : connection_(connection), events_(events) {}

    Result<> send(const PickerMessage& message) override { return write_picker_frame(connection_, message); }
    std::optional<HostEvent> try_receive() override { return events_.try_receive(); }
    std::optional<HostEvent> receive_for(std::chrono::milliseconds timeout) override {
        return events_.receive_for(timeout);
    }

private:
    int connection_;
    Receiver<HostEvent>& events_;
};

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

Result<> run_event_loop(EventLoopStart start) {
    PickerState state;
    state.entries.reserve(1 + start.favorites->size());
    state.entries.emplace_back(DefaultShellEntry{});
    for (const Favorite& favorite : *start.favorites)
        state.entries.emplace_back(favorite);
    state.launch_mode = start.launch_mode;
    state.status = std::move(start.status);
    state.next_request_id = start.next_request_id;
    state.layout = panel_layout(start.terminal.columns, start.terminal.rows, state.entries.size());
    ConnectionHost host(start.connection, *start.host_events);
    return run_picker_loop(state, ScreenTerminal::process(), host);
}

} // namespace wexen::picker
