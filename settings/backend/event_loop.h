#pragma once
// Resuming coroutines from the event loop. An awaiter that is completed inside
// a signal (a socket notifier, a timer, a cancellation callback) resumes its
// coroutine through a queued call instead, so that the code after the await
// never runs inside the signal of an object it may delete.

#include <coroutine>

namespace wexen::settings {

// Awaits an awaiter object in place. The compiler copies an awaiter that it
// gets by reference, but ours must stay where their registrations point, so
// their `operator co_await` hands out this small proxy instead.
template <typename Awaiter>
class AwaitInPlace {
public:
    explicit AwaitInPlace(Awaiter& awaiter) : awaiter_(&awaiter) {}
    bool await_ready() { return awaiter_->Ready(); }
    void await_suspend(std::coroutine_handle<> handle) { awaiter_->Suspend(handle); }
    void await_resume() { awaiter_->Resume(); }

private:
    Awaiter* awaiter_;
};

// Resumes `handle` on the application's thread once control is back in the
// event loop. Needs a QCoreApplication.
void ResumeFromEventLoop(std::coroutine_handle<> handle);

} // namespace wexen::settings
