#pragma once
// The one-slot asynchronous semaphore that admits one backend exchange at a
// time. Waiters enter in arrival order; a waiter whose token is cancelled
// leaves the queue with OperationCanceled and takes nothing. Used on the UI
// thread only.

#include "settings/backend/cancellation.h"
#include "settings/backend/event_loop.h"

#include <coroutine>
#include <deque>

namespace wexen::settings {

class AsyncGate {
public:
    class Entry;

    AsyncGate() = default;
    AsyncGate(const AsyncGate&) = delete;
    AsyncGate& operator=(const AsyncGate&) = delete;

    // `auto entry = gate.WaitAsync(token); co_await entry;` enters the gate,
    // or throws OperationCanceled when `token` is cancelled first. (Awaited as
    // a named object: the entry must stay where the queue points at it.)
    Entry WaitAsync(CancellationToken token);
    // Leaves the gate; the longest waiting entry (if any) enters next.
    void Release();
    // 1 while the gate is free, 0 while an exchange holds it.
    int CurrentCount() const { return count_; }

    class Entry {
    public:
        Entry(AsyncGate& gate, CancellationToken token) : gate_(gate), token_(std::move(token)) {}
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry();

        AwaitInPlace<Entry> operator co_await() & { return AwaitInPlace<Entry>(*this); }
        bool Ready();
        void Suspend(std::coroutine_handle<> handle);
        void Resume() const;

    private:
        friend class AsyncGate;
        enum class Outcome { Waiting, Entered, Canceled };

        void Finish(Outcome outcome);

        AsyncGate& gate_;
        CancellationToken token_;
        CancellationRegistration registration_;
        std::coroutine_handle<> handle_;
        Outcome outcome_ = Outcome::Waiting;
    };

private:
    void Remove(Entry* entry);

    int count_ = 1;
    std::deque<Entry*> waiting_;
};

} // namespace wexen::settings
