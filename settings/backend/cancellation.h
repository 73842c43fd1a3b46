#pragma once
// Cooperative cancellation for the backend client's coroutines: a source that
// is cancelled once (by hand, by a deadline timer or through a linked parent)
// and the tokens that observers hold. Callbacks run synchronously on the thread
// that cancels; the client cancels only on the UI thread, so its callbacks never
// race with its coroutines. Reading whether a token is cancelled is safe from
// any thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace wexen::settings {

namespace detail {
struct CancellationState;
}

// Removes its callback from the token when destroyed (or by Unregister).
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration();

    void Unregister() noexcept;

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}

    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;

    bool IsCancellationRequested() const noexcept;
    // Throws OperationCanceled when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Runs `callback` once when the token is cancelled; at once (on this thread)
    // when it already is. A token that can never be cancelled ignores it.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationSource {
public:
    CancellationSource();
    // A source that is also cancelled when `parent` is.
    explicit CancellationSource(const CancellationToken& parent);
    CancellationSource(CancellationSource&&) noexcept;
    CancellationSource& operator=(CancellationSource&&) noexcept;
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;
    // Stops the timer and the link; does not cancel. Tokens stay valid.
    ~CancellationSource();

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const noexcept;
    // Idempotent: only the first call runs the callbacks.
    void Cancel();
    // Cancels after `delay` on a precise timer of the current thread's event
    // loop (coarse timers can fire 5% early). A later call restarts it.
    void CancelAfter(std::chrono::milliseconds delay);

private:
    std::shared_ptr<detail::CancellationState> state_;
    CancellationRegistration link_;
    std::unique_ptr<QTimer> timer_;
};

} // namespace wexen::settings
