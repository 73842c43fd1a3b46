#pragma once
// Shared helpers of the widget tests: one application for the test process,
// waiting on the event loop, and finding widgets by automation id.

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>

namespace wexen::settings::testing {

// The test process's application (offscreen), with the resources loaded.
QApplication& TestApp();

// Runs the event loop until `done` holds or `timeout` passes; returns `done()`.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Runs queued events for a while (for "nothing happens" checks).
void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(50));

// The text of this process's diagnostic log (under the test's private data folder).
std::string ReadDiagnosticLog();

template <class T = QWidget>
T* FindById(const QWidget& root, const char* automationId) {
    return root.findChild<T*>(QString::fromUtf8(automationId));
}

} // namespace wexen::settings::testing
