#pragma once
// A private X server (Xvfb) for one test, and the titles that its top-level
// windows carry: what a window manager would show.

#include <QProcess>

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace wexen::settings::testing {

class XServer {
public:
    // Starts Xvfb on a free display; Display() is empty when it did not start.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Display() const { return display_; }
    // _NET_WM_NAME (else WM_NAME) of every child window of the root that
    // the process `pid` made (its _NET_WM_PID).
    std::vector<std::string> WindowTitles(pid_t pid) const;
    // Waits until `pid` shows a window titled `title`; false when `limit`
    // passes or `gone` says the process ended first.
    bool WaitForWindow(pid_t pid, const std::string& title, std::chrono::milliseconds limit,
                       const std::function<bool()>& gone) const;
    // Asks the window of `pid` titled `title` to close, as a window manager's
    // close button does (WM_DELETE_WINDOW). True once the server has taken
    // the message for the window; false when there is no such window.
    bool CloseWindow(pid_t pid, const std::string& title) const;

private:
    QProcess server_;
    std::string display_;
};

} // namespace wexen::settings::testing
