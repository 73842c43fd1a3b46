/*
 * Moves bytes over a non-blocking descriptor by trying the system call first and waiting only when
 * it would block. The wait is a Readiness object local to the coroutine, which the owner reaches
 * through pending_. The notifier, the token and Close compete to call Finish; the first one
 * schedules the resumption, and the loop then retries the call or the wait throws. Since pending_
 * holds a single waiter, only one operation may wait on an end at a time.
 */
#include "settings/backend/pipe_end.h"

#include "settings/backend/errors.h"
#include "settings/backend/platform_error.h"
#include "settings/backend/event_loop.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace wexen::settings {

namespace {

// write(2) with SIGPIPE blocked on this thread; a SIGPIPE that the write
// raised is taken back from the pending set, so a vanished reader gives EPIPE
// and nothing else.
ssize_t WriteWithoutSigpipe(int fd, const void* data, std::size_t size) {
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // Blocked before the write, so that a SIGPIPE stays pending on this thread instead of being
    // delivered.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pending);
    // A SIGPIPE that was pending before the write has another cause and must be left in place.
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t written = ::write(fd, data, size);
    // The calls below can change errno, and the callers decide by the write's own value, so it is
    // saved here and put back at the end.
    const int error = errno;
    if (written < 0 && error == EPIPE && !alreadyPending) {
        const timespec zero{};
        // The zero timeout takes a pending signal or returns at once. This has to precede
        // restoring the mask, which would otherwise deliver the signal.
        while (sigtimedwait(&pipeSignal, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

} // namespace

// Waits until the descriptor is ready, the token is cancelled or the end is
// closed, whichever comes first, and resumes through the event loop.
class PipeEnd::Readiness {
public:
    Readiness(PipeEnd& owner, QSocketNotifier::Type type, CancellationToken token)
        : owner_(owner), type_(type), token_(std::move(token)) {}
    // The owner and both callbacks keep this object's address, so it must not be copied.
    Readiness(const Readiness&) = delete;
    Readiness& operator=(const Readiness&) = delete;
    // A coroutine destroyed during its wait must not leave the owner with a dangling pointer.
    ~Readiness() {
        if (owner_.pending_ == this)
            owner_.pending_ = nullptr;
    }

    AwaitInPlace<Readiness> operator co_await() & { return AwaitInPlace<Readiness>(*this); }
    bool Ready() const { return token_.IsCancellationRequested(); }

    void Suspend(std::coroutine_handle<> handle) {
        // The handle and pending_ are set before the notifier and the registration exist, because
        // their callbacks lead to Finish, which uses both.
        handle_ = handle;
        owner_.pending_ = this;
        notifier_ = std::make_unique<QSocketNotifier>(owner_.fd_, type_);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            // A slot must not let an exception reach the event loop.
            try {
                Finish(Outcome::Ready);
            } catch (...) {
            }
        });
        registration_ = token_.Register([this] { Finish(Outcome::Canceled); });
    }

    void Resume() {
        // The notifier goes here, outside its own signal.
        notifier_.reset();
        // Cancellation is tested first, so it wins even when readiness or a close ended the wait.
        if (token_.IsCancellationRequested())
            throw OperationCanceled();
        if (outcome_ == Outcome::Closed)
            throw ObjectDisposedError("Cannot access a closed pipe.");
    }

    // The pipe end is being closed under the wait.
    void Abort() { Finish(Outcome::Closed); }

private:
    enum class Outcome { Waiting, Ready, Canceled, Closed };

    // The first cause wins and later calls do nothing, so the coroutine is scheduled once.
    void Finish(Outcome outcome) {
        if (outcome_ != Outcome::Waiting)
            return;
        outcome_ = outcome;
        // Disabled rather than destroyed, since this may run inside the notifier's own signal.
        // Left enabled, it could fire again before the coroutine resumes.
        if (notifier_)
            notifier_->setEnabled(false);
        registration_.Unregister();
        if (owner_.pending_ == this)
            owner_.pending_ = nullptr;
        ResumeFromEventLoop(handle_);
    }

    PipeEnd& owner_;
    QSocketNotifier::Type type_;
    CancellationToken token_;
    CancellationRegistration registration_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::coroutine_handle<> handle_;
    Outcome outcome_ = Outcome::Waiting;
};

PipeEnd::PipeEnd(int fd) : fd_(fd) {
    // The current flags are read first so that O_NONBLOCK is added without clearing others.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
}

PipeEnd::~PipeEnd() {
    // Close can throw, and an exception leaving a destructor would terminate the program.
    try {
        Close();
    } catch (...) {
    }
}

void PipeEnd::Close() {
    if (fd_ < 0)
        return;
    // The notifier must stop watching before the number can be reused.
    if (pending_)
        pending_->Abort();
    // Cleared before the close, so the end counts as closed even if close fails, and a second
    // Close cannot hit a reused number.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR)
        throw IoError(PlatformErrorText(errno));
}

void PipeEnd::ThrowIfClosed() const {
    if (fd_ < 0)
        throw ObjectDisposedError("Cannot access a closed pipe.");
}

QCoro::Task<void> PipeEnd::ReadExactlyAsync(std::span<std::byte> buffer, CancellationToken token) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        // Repeated on every pass, because the token or the end may have changed during a wait. An
        // empty buffer skips the loop and succeeds without any check.
        token.ThrowIfCancellationRequested();
        ThrowIfClosed();
        const ssize_t got = ::read(fd_, buffer.data() + done, buffer.size() - done);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got == 0) {
            throw EndOfStreamError("Unable to read beyond the end of the stream.");
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Readiness is only a hint: if the next read would still block, the loop waits again.
            Readiness readable(*this, QSocketNotifier::Read, token);
            co_await readable;
        } else if (errno != EINTR) {
            throw IoError(PlatformErrorText(errno));
        }
    }
}

QCoro::Task<void> PipeEnd::WriteAllAsync(std::span<const std::byte> data, CancellationToken token) {
    std::size_t done = 0;
    while (done < data.size()) {
        token.ThrowIfCancellationRequested();
        ThrowIfClosed();
        const ssize_t put = WriteWithoutSigpipe(fd_, data.data() + done, data.size() - done);
        if (put >= 0) {
            // A pipe may take only part of the data. After an error or a cancellation, the bytes
            // counted here have already gone out.
            done += static_cast<std::size_t>(put);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            Readiness writable(*this, QSocketNotifier::Write, token);
            co_await writable;
        } else if (errno != EINTR) {
            throw IoError(PlatformErrorText(errno));
        }
    }
}

} // namespace wexen::settings
