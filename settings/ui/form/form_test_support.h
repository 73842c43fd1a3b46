#pragma once
// Shared helpers of the form's tests.

#include <QApplication>
#include <chrono>
#include <functional>
#include <thread>

namespace wexen::settings::testing {

// The one application object of a test binary (offscreen platform). It is
// never destroyed: Qt's gui objects must not be torn down by exit handlers.
inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "settings_form_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Polls `done` until it holds or `limit` has passed; processes Qt events meanwhile.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace wexen::settings::testing
