/*
 * Sends a fixed request over a local socket to a settings process, which then raises its own
 * window. Both ends derive the path from the listener's process id with RaiseSocketPath.
 * RequestRaise makes direct, non-blocking socket calls and needs no event loop, while
 * RaiseListener accepts and reads through Qt's event loop. Each end reads the other's credentials
 * from the kernel before it sends or accepts the request.
 */
#include "settings/ui/form/raise_channel.h"

#include "settings/backend/errors.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace wexen::settings {

namespace {

constexpr char kRaiseRequest[] = "raise\n";
// Leaves out the terminating zero: "raise\n" is 6 bytes on the wire, though the array has 7.
constexpr qsizetype kRequestLength = sizeof(kRaiseRequest) - 1;

bool PeerCredentials(int fd, ucred& peer) {
    socklen_t length = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0;
}

class SocketFd {
public:
    explicit SocketFd(int fd) : fd_(fd) {}
    ~SocketFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SocketFd(const SocketFd&) = delete;
    SocketFd& operator=(const SocketFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::string RaiseSocketPath(pid_t pid) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.toStdString() + "/wexen-settings-" + std::to_string(pid) + ".raise";
}

bool RequestRaise(pid_t pid) {
    const std::string path = RaiseSocketPath(pid);
    sockaddr_un address{};
    // The path must fit with its terminating zero: with the 108 bytes Linux has here, 107
    // characters pass and 108 are refused.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    SocketFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return false;
    // Fails at once when the socket file is missing or nobody listens on it, which callers see as
    // "not listening yet".
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return false;
    ucred peer{};
    if (!PeerCredentials(socket.get(), peer) || peer.pid != pid || peer.uid != ::getuid())
        return false;
    // MSG_NOSIGNAL turns a connection closed by the peer into an error result; otherwise SIGPIPE
    // could end this process. A partly sent request counts as failed.
    const ssize_t sent = ::send(socket.get(), kRaiseRequest, kRequestLength, MSG_NOSIGNAL | MSG_DONTWAIT);
    return sent == kRequestLength;
}

void RaiseWindow(QWidget* window) {
    // Clears only the minimised bit, so a maximised window comes back maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    QWidget* target = window;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        target = modal;
    target->raise();
    target->activateWindow();
}

RaiseListener::RaiseListener(std::function<void()> raise, QObject* parent)
    : QObject(parent), raise_(std::move(raise)), server_(new QLocalServer(this)) {
    const QString path = QString::fromStdString(RaiseSocketPath(::getpid()));
    // A socket left behind by an ended process of the same id is stale.
    QLocalServer::removeServer(path);
    // Takes effect when the socket is created, so it has to precede listen().
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path))
        throw IoError("The favorites window could not listen for requests to show it: " +
                      server_->errorString().toStdString() + ".");
    connect(server_, &QLocalServer::newConnection, this, &RaiseListener::Accept);
}

RaiseListener::~RaiseListener() { server_->close(); }

void RaiseListener::Accept() {
    // Several connections may be waiting when the signal arrives, so the queue is drained.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        ucred peer{};
        if (!PeerCredentials(static_cast<int>(socket->socketDescriptor()), peer) || peer.uid != ::getuid()) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A stream may deliver the request in pieces: with 4 of the 6 bytes there, this waits
            // for the next readyRead. Bytes after the sixth are never read.
            if (socket->bytesAvailable() < kRequestLength)
                return;
            const QByteArray request = socket->read(kRequestLength);
            socket->disconnectFromServer();
            if (request == QByteArray(kRaiseRequest, kRequestLength))
                raise_();
        });
    }
}

} // namespace wexen::settings
