#pragma once
// SIGTERM, SIGHUP, SIGINT and SIGQUIT while the picker holds the terminal.
// Raw mode turns off the terminal's own Ctrl+C, so these come from outside:
// a closing pane, kill, a session ending. The handler only notes the signal
// and writes to a self-pipe that the event loop's poll watches; the picker
// then gives the terminal back as on any other exit, sends the host nothing
// more, and ends by the same signal so that its parent sees the true cause.
#include "picker/error.h"

namespace wexen::picker {

// Installs the handlers; a signal that the picker was started with ignored
// stays ignored. Before this, every signal keeps its default action.
Result<> catch_exit_signals();

// The self-pipe's reading end, readable once a signal was caught; -1 before
// the handlers were installed.
int exit_signal_fd();

// The signal caught, or 0.
int caught_exit_signal();

// Gives every signal its former action back; a signal caught meanwhile is
// then raised again with its default action, which ends the process.
void end_by_caught_exit_signal();

} // namespace wexen::picker
