#pragma once
// An unbounded channel between one sending and one receiving thread. Sending
// never blocks; it fails once the receiving side is gone. The receiver polls
// without waiting, or waits with a time-out.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace wexen::picker {

namespace channel_detail {
template <class T>
struct State {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<T> items;
    bool sender_alive = true;
    bool receiver_alive = true;
};
} // namespace channel_detail

template <class T>
class Sender {
public:
    explicit Sender(std::shared_ptr<channel_detail::State<T>> state) : state_(std::move(state)) {}
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender&&) noexcept = default;
    ~Sender() {
        if (!state_)
            return;
        std::lock_guard lock(state_->mutex);
        state_->sender_alive = false;
        state_->ready.notify_all();
    }

    // False when the receiving side has been dropped; the item is then lost.
    bool send(T item) {
        std::lock_guard lock(state_->mutex);
        if (!state_->receiver_alive)
            return false;
        state_->items.push_back(std::move(item));
        state_->ready.notify_all();
        return true;
    }

private:
    std::shared_ptr<channel_detail::State<T>> state_;
};

template <class T>
class Receiver {
public:
    explicit Receiver(std::shared_ptr<channel_detail::State<T>> state) : state_(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) noexcept = default;
    ~Receiver() {
        if (!state_)
            return;
        std::lock_guard lock(state_->mutex);
        state_->receiver_alive = false;
        state_->items.clear();
    }

    // An item if one is queued; never waits. Items sent before the sender
    // went away are still delivered.
    std::optional<T> try_receive() {
        std::lock_guard lock(state_->mutex);
        return take();
    }

    // Waits up to `timeout` for an item; nothing when the time ran out or the
    // sender is gone with nothing queued.
    std::optional<T> receive_for(std::chrono::milliseconds timeout) {
        std::unique_lock lock(state_->mutex);
        state_->ready.wait_for(lock, timeout, [&] { return !state_->items.empty() || !state_->sender_alive; });
        return take();
    }

    // Whether the sending side is gone and nothing is left to receive.
    bool disconnected() {
        std::lock_guard lock(state_->mutex);
        return state_->items.empty() && !state_->sender_alive;
    }

private:
    std::optional<T> take() {
        if (state_->items.empty())
            return std::nullopt;
        T item = std::move(state_->items.front());
        state_->items.pop_front();
        return item;
    }

    std::shared_ptr<channel_detail::State<T>> state_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto state = std::make_shared<channel_detail::State<T>>();
    return {Sender<T>(state), Receiver<T>(state)};
}

} // namespace wexen::picker
