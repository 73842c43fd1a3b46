#pragma once
// The benchmark's view of an X display from outside the programs it runs: a
// private Xvfb server, the top-level window of a process, hashes of what the
// screen shows, and key presses sent to a window.

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace wexen::bench {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

class XScreen {
public:
    // Starts Xvfb on a free display with one screen of `width` by `height` at 96 DPI.
    XScreen(int width, int height);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // ":N", for the DISPLAY of the programs started on it.
    const std::string& Name() const { return name_; }

    // The largest mapped top-level window, or none.
    bool FindWindow(xcb_window_t& window, Rect& geometry);

    // A hash of the pixels inside `area` of the screen.
    std::uint64_t Hash(const Rect& area);

    // Gives `window` the keyboard focus, as a window manager would.
    void Focus(xcb_window_t window);

    // Presses and releases the key of `keysym` in `window`, with Control held
    // when `control` is set.
    void Type(xcb_window_t window, std::uint32_t keysym, bool control = false);

private:
    std::uint8_t Keycode(std::uint32_t keysym);
    void SendKey(xcb_window_t window, std::uint8_t type, std::uint8_t keycode, std::uint16_t state);

    std::string name_;
    int serverPid_ = -1;
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
};

} // namespace wexen::bench
