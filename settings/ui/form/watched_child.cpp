#include "settings/ui/form/watched_child.h"

#include "settings/backend/errors.h"

#include <QSocketNotifier>
#include <QTimer>

#include <utility>

namespace wexen::settings {

namespace {

// Without a pidfd there is nothing to watch, so the process is asked now and
// then; the question does not wait either.
constexpr int kEndCheckIntervalMs = 250;

} // namespace

WatchedChild::WatchedChild(ChildProcess process) : process_(std::move(process)) {
    if (const int handle = process_.EndHandle(); handle >= 0) {
        // A pidfd becomes readable when its process ends.
        endNotifier_ = std::make_unique<QSocketNotifier>(handle, QSocketNotifier::Read);
        QObject::connect(endNotifier_.get(), &QSocketNotifier::activated, [this] { CheckEnd(); });
    } else {
        endPoll_ = std::make_unique<QTimer>();
        QObject::connect(endPoll_.get(), &QTimer::timeout, [this] { CheckEnd(); });
        endPoll_->start(kEndCheckIntervalMs);
    }
}

// The watch goes before the handle it watches is closed.
WatchedChild::~WatchedChild() {
    endNotifier_.reset();
    endPoll_.reset();
}

void WatchedChild::CheckEnd() {
    bool ended = true;
    try {
        ended = process_.HasExited();
    } catch (const SystemError&) {
        // The system cannot tell; asking again would fail the same way, and
        // the handle's release still reaps it.
    }
    if (!ended)
        return;
    // Still readable once reaped, so the watch would fire on and on.
    if (endNotifier_)
        endNotifier_->setEnabled(false);
    if (endPoll_)
        endPoll_->stop();
}

} // namespace wexen::settings
