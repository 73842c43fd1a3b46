#include "settings/ui/app/display_check.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace wexen::settings {

namespace {

constexpr const char* kNoDisplay = "Wexen Settings needs a graphical display, and none was found "
                                   "(DISPLAY and WAYLAND_DISPLAY are not set).";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

xcb_connection_t*& HeldConnection() {
    static xcb_connection_t* held = nullptr;
    return held;
}

bool OpensX(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    ReleaseDisplayCheck();
    HeldConnection() = connection;
    return true;
}

// A Wayland display is a socket: its name in $XDG_RUNTIME_DIR, or a path.
bool OpensWayland(const std::string& display) {
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (display.empty() || (display.front() != '/' && runtime.empty()))
        return false;
    const std::string path = display.front() == '/' ? display : runtime + "/" + display;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    int result;
    do
        result = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (result < 0 && errno == EINTR);
    ::close(socket);
    return result == 0;
}

} // namespace

DisplayProbes SystemDisplayProbes() { return {OpensX, OpensWayland}; }

std::optional<std::string> DisplayProblem(const std::map<std::string, std::string>& environment,
                                          const DisplayProbes& probes) {
    const auto value = [&](const char* name) {
        const auto found = environment.find(name);
        return found == environment.end() ? std::string() : found->second;
    };
    // "xcb" and "wayland" need their display, no platform named either of
    // them; other named platforms (offscreen, minimal, eglfs, vnc, ...) none.
    const std::string platform = value("QT_QPA_PLATFORM");
    const std::string name = platform.substr(0, platform.find(':'));
    const bool wayland = name.rfind("wayland", 0) == 0;
    if (!name.empty() && name != "xcb" && !wayland)
        return std::nullopt;

    std::vector<std::string> unopened;
    if (const std::string display = value("DISPLAY"); !display.empty() && !wayland) {
        if (probes.OpensX(display))
            return std::nullopt;
        unopened.push_back("the X display " + display);
    }
    if (const std::string display = value("WAYLAND_DISPLAY"); !display.empty() && name != "xcb") {
        if (probes.OpensWayland(display))
            return std::nullopt;
        unopened.push_back("the Wayland display " + display);
    }
    if (unopened.empty())
        return kNoDisplay;
    std::string message = "Wexen Settings could not open " + unopened.front();
    for (std::size_t i = 1; i < unopened.size(); ++i)
        message += " or " + unopened[i];
    return message + ".";
}

std::optional<std::string> DisplayProblem() {
    return DisplayProblem({{"QT_QPA_PLATFORM", Environment("QT_QPA_PLATFORM")},
                           {"DISPLAY", Environment("DISPLAY")},
                           {"WAYLAND_DISPLAY", Environment("WAYLAND_DISPLAY")}},
                          SystemDisplayProbes());
}

bool HasDisplay() { return !DisplayProblem(); }

void ReleaseDisplayCheck() {
    if (xcb_connection_t*& held = HeldConnection()) {
        xcb_disconnect(held);
        held = nullptr;
    }
}

} // namespace wexen::settings
