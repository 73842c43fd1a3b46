#pragma once
// Bringing another instance's window to the front. An X11 or Wayland client
// cannot restore or raise another program's window, so the favorites instance
// listens on a local socket named after its process id and raises itself when
// its starter asks. The socket lives in the user's private runtime folder and
// both ends check that the other runs as the same user; the asking side also
// checks that the listener is the process it started.

#include <QObject>
#include <functional>
#include <string>
#include <sys/types.h>

class QLocalServer;
class QWidget;

namespace wexen::settings {

// The socket path of the instance with process id `pid`.
std::string RaiseSocketPath(pid_t pid);

// Asks instance `pid` to raise its window. False when it is not listening
// (yet): it has no window to raise then. Never waits for the other side.
bool RequestRaise(pid_t pid);

// Restores `window` when minimised and brings it to the front; a modal dialog
// that is open on it comes to the front instead.
void RaiseWindow(QWidget* window);

// The listening side, owned by the instance whose window is to be raised.
class RaiseListener : public QObject {
public:
    // Listens for this process; `raise` runs on the UI thread for each request.
    // Throws IoError when the socket cannot be made.
    explicit RaiseListener(std::function<void()> raise, QObject* parent = nullptr);
    ~RaiseListener() override;

private:
    void Accept();

    std::function<void()> raise_;
    QLocalServer* server_;
};

} // namespace wexen::settings
