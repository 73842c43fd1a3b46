#include "benchmarks/settings_form/x_screen.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wexen::bench {

namespace {

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

template <class T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

} // namespace

XScreen::XScreen(int width, int height) {
    int display = 99;
    while (Exists("/tmp/.X11-unix/X" + std::to_string(display)) || Exists("/tmp/.X" + std::to_string(display) + "-lock"))
        ++display;
    name_ = ":" + std::to_string(display);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    serverPid_ = ::fork();
    if (serverPid_ == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execlp("Xvfb", "Xvfb", name_.c_str(), "-screen", "0", screen.c_str(), "-dpi", "96", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 200; ++i) {
        if (Exists("/tmp/.X11-unix/X" + std::to_string(display))) {
            connection_ = xcb_connect(name_.c_str(), nullptr);
            if (!xcb_connection_has_error(connection_))
                break;
            xcb_disconnect(connection_);
            connection_ = nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!connection_)
        throw std::runtime_error("Xvfb did not start (is it installed?)");
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
}

XScreen::~XScreen() {
    if (connection_)
        xcb_disconnect(connection_);
    if (serverPid_ > 0) {
        ::kill(serverPid_, SIGTERM);
        ::waitpid(serverPid_, nullptr, 0);
    }
}

bool XScreen::FindWindow(xcb_window_t& window, Rect& geometry) {
    auto tree = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, screen_->root), nullptr));
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    long best = 0;
    for (int i = 0; i < count; ++i) {
        auto attributes = Owned(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        auto shape = Owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, children[i]), nullptr));
        if (!shape || long(shape->width) * shape->height <= best)
            continue;
        best = long(shape->width) * shape->height;
        window = children[i];
        geometry = {shape->x, shape->y, shape->width, shape->height};
    }
    return best > 0;
}

std::uint64_t XScreen::Hash(const Rect& area) {
    auto image = Owned(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, static_cast<std::int16_t>(area.x),
                      static_cast<std::int16_t>(area.y), static_cast<std::uint16_t>(area.width),
                      static_cast<std::uint16_t>(area.height), ~0u),
        nullptr));
    if (!image)
        return 0;
    const auto* bytes = reinterpret_cast<const std::uint64_t*>(xcb_get_image_data(image.get()));
    const int words = xcb_get_image_data_length(image.get()) / 8;
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < words; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

void XScreen::Focus(xcb_window_t window) {
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

std::uint8_t XScreen::Keycode(std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    auto mapping = Owned(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!mapping)
        throw std::runtime_error("no keyboard mapping");
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count; ++code)
        for (int level = 0; level < perCode; ++level)
            if (syms[code * perCode + level] == keysym)
                return static_cast<std::uint8_t>(first + code);
    throw std::runtime_error("no key for keysym " + std::to_string(keysym));
}

void XScreen::SendKey(xcb_window_t window, std::uint8_t type, std::uint8_t keycode, std::uint16_t state) {
    xcb_key_press_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = type;
    event.detail = keycode;
    event.time = XCB_CURRENT_TIME;
    event.root = screen_->root;
    event.event = window;
    event.child = XCB_NONE;
    event.same_screen = 1;
    event.state = state;
    xcb_send_event(connection_, 1, window, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char*>(&event));
}

void XScreen::Type(xcb_window_t window, std::uint32_t keysym, bool control) {
    const std::uint16_t state = control ? XCB_MOD_MASK_CONTROL : 0;
    const std::uint8_t code = Keycode(keysym);
    SendKey(window, XCB_KEY_PRESS, code, state);
    SendKey(window, XCB_KEY_RELEASE, code, state);
    xcb_flush(connection_);
}

} // namespace wexen::bench
