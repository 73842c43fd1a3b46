#pragma once
// The terminal the picker draws on: claimed (raw mode, alternate screen, mouse
// capture, hidden cursor, pane-controls claim) for the picker's run, one whole
// frame per write, and one key, mouse or resize event per poll.

#include "picker/app/event_loop.h"
#include "picker/app/panel_draw.h"
#include "picker/error.h"
#include "picker/terminal/event_poll.h"
#include "picker/terminal/events.h"
#include "picker/terminal/output_buffer.h"
#include "picker/terminal/tty.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace wexen::picker {

inline constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";
inline constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";
inline constexpr std::string_view kMouseCaptureOn = "\x1b[?1000h\x1b[?1006h";
inline constexpr std::string_view kMouseCaptureOff = "\x1b[?1006l\x1b[?1000l";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kEndSynchronizedUpdate = "\x1b[?2026l";
inline constexpr std::string_view kPaneControlsClaim = "\x1b]777;wexen;1;pane-controls;claim\x1b\\";
inline constexpr std::string_view kPaneControlsRelease = "\x1b]777;wexen;1;pane-controls;release\x1b\\";

using TerminalSize = terminal::TerminalSize;

class ScreenTerminal : public LoopTerminal {
public:
    // Writes to output_fd; input_fd < 0 means standard input when it is a
    // terminal, else /dev/tty.
    explicit ScreenTerminal(int output_fd, int input_fd = -1);
    ScreenTerminal(const ScreenTerminal&) = delete;
    ScreenTerminal& operator=(const ScreenTerminal&) = delete;

    // The picker's own terminal: standard output and its controlling terminal.
    static ScreenTerminal& process();

    // Claims the terminal. A failure after raw mode gives the terminal back
    // before it is returned.
    Result<> enter();
    // Gives the terminal back, also ending a synchronized update a failed
    // frame may have left open; never fails.
    void leave();

    Result<terminal::TerminalSize> size();
    // Renders the frame for the current size and writes it with one write.
    Result<PanelLayout> draw_frame(const FrameInputs& inputs) override;
    Result<std::optional<terminal::Event>> poll_event(std::chrono::milliseconds timeout) override;
    // An exit signal was caught (see exit_signals.h).
    bool exit_requested() const override;

private:
    Result<> flush();
    void release_screen();

    int output_fd_;
    terminal::Tty tty_;
    std::optional<terminal::EventPoll> events_;
    terminal::OutputBuffer out_;
    bool entered_ = false;
};

// The process's terminal, for start-up and its way out. A failed claim gives
// back what it had taken before it returns.
Result<> enter_picker_terminal();
// Gives the terminal back; its own failures are ignored.
void leave_picker_terminal();
Result<TerminalSize> terminal_size();

} // namespace wexen::picker
