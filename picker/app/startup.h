#pragma once
// The picker's main road: arguments, environment, connect, handshake,
// favorites, terminal claim, reader thread, event loop, and the way out.
#include "picker/error.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace wexen::picker {

inline constexpr std::string_view kNoFavoritesHint =
    "No favorites file found; choose Default shell or create picker.wexen.toml.";

// The starting status text: the favorites error, else the hint when only the
// Default shell entry is listed.
std::optional<std::string> initial_status(std::optional<std::string> favorites_error, std::size_t entry_count);

// Everything up to the end of the event loop; the terminal is given back
// before this returns, whatever the outcome.
Result<> run_picker(std::span<const std::string> arguments);

// run_picker, then the exit status; an error is written as one line
// "wexen-picker: " and the chain to standard error. An exit signal caught
// while the terminal was claimed ends the process by that signal instead,
// once the terminal is given back.
int picker_main(int argc, char** argv);

} // namespace wexen::picker
