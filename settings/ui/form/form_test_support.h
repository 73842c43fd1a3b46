#pragma once
// Shared helpers of the form's tests.

#include "settings/backend/task_test_support.h"

#include <QApplication>
#include <chrono>
#include <functional>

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

// Runs the event loop until `done` holds or `limit` has passed.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    TestApplication();
    return test_support::RunEventsUntil(done, limit);
}

// Delivers events until none is left: each may bring more (a layout pass
// posts the next one, a resize its layout request). False if they never end.
inline bool ProcessEventsUntilIdle() {
    TestApplication();
    struct Counter : QObject {
        bool eventFilter(QObject*, QEvent*) override {
            ++delivered;
            return false;
        }
        int delivered = 0;
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    bool idle = false;
    for (int pass = 0; pass < 1000 && !idle; ++pass) {
        counter.delivered = 0;
        QCoreApplication::processEvents();
        idle = counter.delivered == 0;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    return idle;
}

} // namespace wexen::settings::testing
