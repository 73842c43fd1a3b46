#include "settings/backend/cancellation.h"

#include "settings/backend/errors.h"

#include <QTimer>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace wexen::settings {

namespace detail {

struct CancellationState {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;

    void Cancel() {
        {
            std::lock_guard lock(mutex);
            if (cancelled.exchange(true))
                return;
        }
        // One at a time, so that a callback that unregisters a later one
        // keeps that one from running.
        for (;;) {
            std::function<void()> callback;
            {
                std::lock_guard lock(mutex);
                if (callbacks.empty())
                    return;
                callback = std::move(callbacks.front().second);
                callbacks.erase(callbacks.begin());
            }
            callback();
        }
    }

    void Remove(std::uint64_t id) {
        std::lock_guard lock(mutex);
        std::erase_if(callbacks, [id](const auto& entry) { return entry.first == id; });
    }
};

} // namespace detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Unregister();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() { Unregister(); }

void CancellationRegistration::Unregister() noexcept {
    if (auto state = state_.lock())
        state->Remove(id_);
    state_.reset();
    id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const noexcept {
    return state_ && state_->cancelled.load();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested())
        throw OperationCanceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_)
        return {};
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->cancelled.load()) {
            const auto id = state_->nextId++;
            state_->callbacks.emplace_back(id, std::move(callback));
            return CancellationRegistration(state_, id);
        }
    }
    callback();
    return {};
}

CancellationSource::CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationSource::CancellationSource(const CancellationToken& parent) : CancellationSource() {
    std::weak_ptr<detail::CancellationState> weak = state_;
    link_ = parent.Register([weak] {
        if (auto state = weak.lock())
            state->Cancel();
    });
}

CancellationSource::CancellationSource(CancellationSource&&) noexcept = default;
CancellationSource& CancellationSource::operator=(CancellationSource&&) noexcept = default;

CancellationSource::~CancellationSource() = default;

bool CancellationSource::IsCancellationRequested() const noexcept {
    return state_ && state_->cancelled.load();
}

void CancellationSource::Cancel() {
    if (state_)
        state_->Cancel();
}

void CancellationSource::CancelAfter(std::chrono::milliseconds delay) {
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        std::weak_ptr<detail::CancellationState> weak = state_;
        QObject::connect(timer_.get(), &QTimer::timeout, [weak] {
            // A slot must not let an exception reach the event loop.
            try {
                if (auto state = weak.lock())
                    state->Cancel();
            } catch (...) {
            }
        });
    }
    timer_->start(delay);
}

} // namespace wexen::settings
