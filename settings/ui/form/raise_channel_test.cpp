#include "settings/ui/form/raise_channel.h"

#include "settings/ui/form/form_test_support.h"

#include <QDialog>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace wexen::settings {
namespace {

using testing::WaitUntil;

TEST(RaiseChannel, AnInstanceRaisesItselfWhenAsked) {
    testing::TestApplication();
    int raised = 0;
    RaiseListener listener([&] { ++raised; });
    ASSERT_TRUE(RequestRaise(::getpid()));
    EXPECT_TRUE(WaitUntil([&] { return raised == 1; }));
}

TEST(RaiseChannel, NoListenerMeansNothingToRaise) {
    testing::TestApplication();
    EXPECT_FALSE(RequestRaise(::getpid()));
    {
        RaiseListener listener([] {});
    }
    // The socket goes with its listener.
    EXPECT_FALSE(RequestRaise(::getpid()));
}

TEST(RaiseChannel, ASocketOfAnotherProcessIsNotMistakenForIt) {
    testing::TestApplication();
    // The path of another process id leads to a socket of this process: the
    // listener is not the process that was asked for.
    const std::string other = RaiseSocketPath(::getppid());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(other.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, other.c_str(), other.size() + 1);
    ::unlink(other.c_str()); // left behind by an earlier run that ended early
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listening, 1), 0);

    EXPECT_FALSE(RequestRaise(::getppid()));
    // It connected, saw who listens and left without a word: its connection
    // is waiting here and holds nothing but its end.
    pollfd pending{listening, POLLIN, 0};
    ASSERT_EQ(::poll(&pending, 1, 60'000), 1);
    const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(connection, 0);
    char byte;
    EXPECT_EQ(::read(connection, &byte, 1), 0);
    ::close(connection);
    ::close(listening);
    ::unlink(other.c_str());
}

TEST(RaiseWindow, RestoresAMinimisedWindowAndPrefersItsModalDialog) {
    testing::TestApplication();
    QWidget window;
    window.showMinimized();
    RaiseWindow(&window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &window; }));

    QDialog dialog(&window);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.open();
    // Asks for the parent to be active first, so the dialog must come to the front through
    // RaiseWindow.
    window.activateWindow();
    RaiseWindow(&window);
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &dialog; }));
}

} // namespace
} // namespace wexen::settings
