/*
 * Passes a single slot between coroutines. An awaited entry either settles at once or queues a
 * pointer to itself and registers for cancellation. After that a release or a cancellation,
 * whichever comes first, takes it off the queue, records the outcome and resumes it.
 */
#include "settings/backend/async_gate.h"

#include "settings/backend/errors.h"
#include "settings/backend/event_loop.h"

#include <algorithm>

namespace wexen::settings {

AsyncGate::Entry AsyncGate::WaitAsync(CancellationToken token) { return Entry(*this, std::move(token)); }

void AsyncGate::Release() {
    if (waiting_.empty()) {
        count_ = 1;
        return;
    }
    // The slot passes straight to the next waiter; the count stays 0.
    Entry* next = waiting_.front();
    waiting_.pop_front();
    next->Finish(Entry::Outcome::Entered);
}

void AsyncGate::Remove(Entry* entry) { std::erase(waiting_, entry); }

// Destruction only leaves the queue; a slot already entered stays taken until Release.
AsyncGate::Entry::~Entry() {
    if (outcome_ == Outcome::Waiting)
        gate_.Remove(this);
}

bool AsyncGate::Entry::Ready() {
    // Tested first, so a cancelled token does not take even a free slot.
    if (token_.IsCancellationRequested()) {
        outcome_ = Outcome::Canceled;
        return true;
    }
    if (gate_.count_ == 1 && gate_.waiting_.empty()) {
        gate_.count_ = 0;
        outcome_ = Outcome::Entered;
        return true;
    }
    return false;
}

void AsyncGate::Entry::Suspend(std::coroutine_handle<> handle) {
    handle_ = handle;
    gate_.waiting_.push_back(this);
    registration_ = token_.Register([this] {
        if (outcome_ != Outcome::Waiting)
            return;
        gate_.Remove(this);
        Finish(Outcome::Canceled);
    });
}

void AsyncGate::Entry::Resume() const {
    if (outcome_ == Outcome::Canceled)
        throw OperationCanceled();
}

void AsyncGate::Entry::Finish(Outcome outcome) {
    // Set before resuming, because Resume reads it to decide whether to throw.
    outcome_ = outcome;
    registration_.Unregister();
    ResumeFromEventLoop(handle_);
}

} // namespace wexen::settings
