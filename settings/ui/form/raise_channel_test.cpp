/*
 * Runs both ends of the raise channel in one process and one thread. RequestRaise returns once the
 * request is sent; the listener's callback runs only when the test processes events, so results
 * are awaited or the events are processed by hand. The last test covers RaiseWindow on real
 * widgets.
 */
#include "settings/ui/form/raise_channel.h"

#include "settings/ui/form/form_test_support.h"

#include <QDialog>
#include <filesystem>
#include <QWidget>
#include <gtest/gtest.h>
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
    int raised = 0;
    RaiseListener listener([&] { ++raised; });
    // The path of another process id leads to this process's socket: the
    // listener is not the process that was asked for.
    const std::string other = RaiseSocketPath(::getppid());
    std::error_code error;
    // The link lets the connection itself succeed, so that only the comparison of process ids can
    // refuse it.
    std::filesystem::create_symlink(RaiseSocketPath(::getpid()), other, error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_FALSE(RequestRaise(::getppid()));
    std::filesystem::remove(other);
    // Lets the listener handle the connection that was opened, so a wrongly sent request would be
    // counted before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(raised, 0);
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
