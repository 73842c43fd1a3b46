#pragma once
// The entry of wexen-settings: options, start-up, and the fatal path.

#include "settings/ui/window/settings_window.h"

#include <map>
#include <string>

namespace wexen::settings {

// Runs the program; returns its exit code: 0 after the window has closed,
// 1 after a start-up failure (logged and shown in a message box).
int RunProgram(int argc, char** argv);

// Whether Qt can reach a display (or a platform was named explicitly).
// Without one, creating the application would abort the process.
bool HasDisplay(const std::map<std::string, std::string>& environment);
bool HasDisplay();

} // namespace wexen::settings
