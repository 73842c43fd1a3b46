#include "picker/app/picker_terminal.h"

#include "picker/app/exit_signals.h"
#include "picker/grid_shapes/grid_shapes.h"

#include <unistd.h>

namespace wexen::picker {

ScreenTerminal::ScreenTerminal(int output_fd, int input_fd)
    : output_fd_(output_fd), tty_(input_fd) {}

ScreenTerminal& ScreenTerminal::process() {
    static ScreenTerminal terminal(STDOUT_FILENO);
    return terminal;
}

Result<> ScreenTerminal::flush() { return out_.flush_to(output_fd_); }

Result<> ScreenTerminal::enter() {
    if (auto raw = tty_.enable_raw_mode(); !raw)
        return fail("failed to enable picker raw mode", raw.error());
    out_.raw(kEnterAlternateScreen);
    if (auto flushed = flush(); !flushed) {
        tty_.disable_raw_mode();
        return flushed;
    }
    entered_ = true;
    out_.raw(kMouseCaptureOn);
    out_.raw(kHideCursor);
    out_.raw(kPaneControlsClaim);
    if (auto flushed = flush(); !flushed) {
        leave();
        return flushed;
    }
    return {};
}

void ScreenTerminal::release_screen() {
    out_.raw(kEndSynchronizedUpdate);
    out_.raw(kPaneControlsRelease);
    out_.raw(kShowCursor);
    if (!flush())
        return;
    out_.raw(kMouseCaptureOff);
    out_.raw(kLeaveAlternateScreen);
    (void)flush();
}

void ScreenTerminal::leave() {
    out_.clear(); // whatever a failed frame left queued
    if (entered_)
        release_screen();
    entered_ = false;
    tty_.disable_raw_mode();
}

Result<terminal::TerminalSize> ScreenTerminal::size() { return tty_.size(); }

Result<PanelLayout> ScreenTerminal::draw_frame(const FrameInputs& inputs) {
    auto pane = size();
    if (!pane)
        return std::unexpected(pane.error());
    auto layout = render_frame(out_, *pane, inputs, grid_shapes_enabled());
    if (!layout) {
        out_.clear();
        return std::unexpected(layout.error());
    }
    if (auto flushed = flush(); !flushed)
        return std::unexpected(flushed.error());
    return *layout;
}

Result<std::optional<terminal::Event>> ScreenTerminal::poll_event(std::chrono::milliseconds timeout) {
    if (!events_) {
        auto fd = tty_.input_fd();
        if (!fd)
            return std::unexpected(fd.error());
        // The self-pipe of the exit signals wakes the wait.
        events_.emplace(*fd, true, exit_signal_fd());
    }
    return events_->poll(timeout);
}

bool ScreenTerminal::exit_requested() const { return caught_exit_signal() != 0; }

Result<> enter_picker_terminal() { return ScreenTerminal::process().enter(); }
void leave_picker_terminal() { ScreenTerminal::process().leave(); }
Result<TerminalSize> terminal_size() { return ScreenTerminal::process().size(); }

} // namespace wexen::picker
