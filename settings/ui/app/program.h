#pragma once
// The entry of wexen-settings: options, start-up, and the fatal path.

#include "settings/ui/window/settings_window.h"

namespace wexen::settings {

// Runs the program; returns its exit code: 0 after the window has closed,
// 1 after a start-up failure (logged and shown in a message box).
int RunProgram(int argc, char** argv);

} // namespace wexen::settings
