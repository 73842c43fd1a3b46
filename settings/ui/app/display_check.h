#pragma once
// Whether Qt can reach a display, checked before Qt starts: without one,
// creating the application aborts the process inside Qt's platform plugin,
// before the start-up's fatal path could report anything.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace wexen::settings {

// Whether a display named by the environment can be opened.
struct DisplayProbes {
    std::function<bool(const std::string& display)> OpensX;       // a DISPLAY value
    std::function<bool(const std::string& display)> OpensWayland; // a WAYLAND_DISPLAY value
};

// Connects to the X server (xcb) or the Wayland compositor's socket. An X
// connection that opened stays open until ReleaseDisplayCheck(): an X server
// makes a client that connects right after another one left wait (about
// 50 ms with Xvfb), and Qt connects right after the check.
DisplayProbes SystemDisplayProbes();
void ReleaseDisplayCheck();

// Why Qt could not start on a display, as a sentence for the user, or nothing
// when it can (or a platform that needs no display was named). `environment`
// holds QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY; a missing one is empty.
std::optional<std::string> DisplayProblem(const std::map<std::string, std::string>& environment,
                                          const DisplayProbes& probes);
// The same for this process's environment and displays.
std::optional<std::string> DisplayProblem();
bool HasDisplay();

} // namespace wexen::settings
