#pragma once
// Shows a file to the user with the desktop's opener.

#include <filesystem>

namespace wexen::devhost {

// Runs xdg-open with the path as its one argument (found on PATH, no shell),
// its standard streams on /dev/null so it can neither write into the frame
// stream nor hold it open. Waits a few seconds for the opener's verdict; an
// opener still running then counts as success. Throws HostError on failure.
void OpenWithDesktop(const std::filesystem::path& path);

// Collects openers that outlived the wait, so none stays a zombie.
void ReapFinishedOpeners();

} // namespace wexen::devhost
