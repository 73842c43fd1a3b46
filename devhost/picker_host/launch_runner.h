#pragma once
// Runs an accepted launch in this terminal, as the terminal would in the pane.
#include <nlohmann/json.hpp>

namespace wexen::devhost {

// Starts the program of `request` (a select message), or $SHELL for the
// default shell, in the working directory asked for; waits for it and, when
// exit_behavior and wait_for_key_on say so, for a key. Gives its exit code.
int run_launch(const nlohmann::json& request);

// Whether a program that ended with `exit_code` keeps the pane until a key.
bool waits_for_key(const nlohmann::json& request, int exit_code);

} // namespace wexen::devhost
