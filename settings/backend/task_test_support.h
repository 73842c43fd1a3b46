#pragma once
// Test helpers: a QCoreApplication for the process and a way to run a
// coroutine to completion on its event loop.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace wexen::settings::test_support {

inline QCoreApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "wexen-settings-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *application;
}

// Runs the event loop until `done` holds or `limit` passes; true when done.
// Between two looks at `done` the loop sleeps until its next event; a short
// tick is one, for conditions that no event announces (another thread's work).
template <typename Predicate>
bool RunEventsUntil(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    TestApplication();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    QTimer tick;
    tick.start(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The outcome of a task: its value (or done, for void) or its exception.
template <typename T>
struct Outcome {
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Value> value;
    std::exception_ptr error;
    bool done = false;
};

namespace detail {
template <typename T>
QCoro::Task<void> Collect(QCoro::Task<T> task, Outcome<T>& outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome.value.emplace(true);
        } else {
            outcome.value.emplace(co_await task);
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    outcome.done = true;
}
} // namespace detail

// Starts watching `task`; the outcome fills in as the event loop runs.
template <typename T>
void Watch(QCoro::Task<T> task, Outcome<T>& outcome) {
    detail::Collect(std::move(task), outcome);
}

// Runs `task` to its end. Throws what the task throws; std::runtime_error
// when it has not ended within `limit` (a generous guard, not a timing check).
template <typename T>
T RunTask(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    Outcome<T> outcome;
    Watch(std::move(task), outcome);
    if (!RunEventsUntil([&] { return outcome.done; }, limit))
        throw std::runtime_error("The task did not finish.");
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

} // namespace wexen::settings::test_support
