#pragma once
// Reading and writing the TOML document at the host's path.

#include <toml++/toml.h>

#include <filesystem>
#include <optional>

namespace wexen::devhost {

// The parsed file, or nothing when it does not exist. Throws HostError with a
// sentence naming the file and the parser's position when it cannot be read.
std::optional<toml::table> ReadTomlFile(const std::filesystem::path& path);

// Writes the table to a temporary file beside the target, flushes it to disk
// and renames it over the target, so the file is never seen half-written.
// A symbolic link at the path is followed, and the parent folder is created.
// Throws HostError when any step fails; the target is then unchanged.
void WriteTomlFileAtomically(const std::filesystem::path& path, const toml::table& table);

} // namespace wexen::devhost
