#include "tests/settings/x_server.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

namespace wexen::settings::testing {

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.c_str()), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    return {xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                nullptr),
            &std::free};
}

std::string TextProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    const auto reply = Property(connection, window, property);
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       xcb_get_property_value_length(reply.get()));
}

bool MadeBy(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid) {
    const auto reply = Property(connection, window, pidAtom);
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4 &&
           *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) == static_cast<std::uint32_t>(pid);
}

std::string Title(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netName) {
    std::string title = TextProperty(connection, window, netName);
    return title.empty() ? TextProperty(connection, window, XCB_ATOM_WM_NAME) : title;
}

// The child windows of the root that the process `pid` made, with their titles.
std::vector<std::pair<xcb_window_t, std::string>> WindowsOf(xcb_connection_t* connection, pid_t pid) {
    std::vector<std::pair<xcb_window_t, std::string>> windows;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t netName = Atom(connection, "_NET_WM_NAME");
    const xcb_atom_t netPid = Atom(connection, "_NET_WM_PID");
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr),
                                       &std::free);
    if (!tree)
        return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (MadeBy(connection, children[i], netPid, pid))
            windows.emplace_back(children[i], Title(connection, children[i], netName));
    return windows;
}

} // namespace

XServer::XServer() {
    // Nobody reads its warnings; a full pipe would stop the server.
    server_.setStandardErrorFile(QProcess::nullDevice());
    // -displayfd: Xvfb picks a free display and writes its number once it
    // serves. -noreset: by default the server resets whenever its last
    // client leaves, and refuses a program that connects meanwhile; the
    // helper's own short connections would often be that last client.
    server_.start("Xvfb", {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    if (!server_.waitForStarted(30000))
        return;
    std::string number;
    while (number.find('\n') == std::string::npos && server_.waitForReadyRead(30000))
        number += server_.readAllStandardOutput().toStdString();
    if (const auto end = number.find('\n'); end != std::string::npos && end > 0)
        display_ = ":" + number.substr(0, end);
}

XServer::~XServer() {
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    if (!server_.waitForFinished(10000)) {
        server_.kill();
        server_.waitForFinished(10000);
    }
}

std::vector<std::string> XServer::WindowTitles(pid_t pid) const {
    std::vector<std::string> titles;
    if (display_.empty())
        return titles;
    xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0)
        for (const auto& [window, title] : WindowsOf(connection, pid))
            if (!title.empty())
                titles.push_back(title);
    xcb_disconnect(connection);
    return titles;
}

bool XServer::WaitForWindow(pid_t pid, const std::string& title, std::chrono::milliseconds limit,
                            const std::function<bool()>& gone) const {
    // A new window announces itself to nobody but a window manager, and
    // there is none here: look at the windows until it is among them.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto titles = WindowTitles(pid);
        if (std::find(titles.begin(), titles.end(), title) != titles.end())
            return true;
        if (std::chrono::steady_clock::now() >= deadline || gone())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool XServer::CloseWindow(pid_t pid, const std::string& title) const {
    if (display_.empty())
        return false;
    bool delivered = false;
    xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
        const xcb_atom_t deleteWindow = Atom(connection, "WM_DELETE_WINDOW");
        for (const auto& [window, windowTitle] : WindowsOf(connection, pid)) {
            if (windowTitle != title)
                continue;
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = protocols;
            message.data.data32[0] = deleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            // A request still unread when the connection closes can be
            // dropped by the server; the check waits until it was handled.
            const xcb_void_cookie_t sent = xcb_send_event_checked(
                connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
            if (xcb_generic_error_t* error = xcb_request_check(connection, sent))
                std::free(error);
            else
                delivered = true;
        }
    }
    xcb_disconnect(connection);
    return delivered;
}

} // namespace wexen::settings::testing
