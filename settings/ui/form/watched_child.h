#pragma once
// A started program whose end is watched on the event loop: it is reaped as
// soon as it ends, so it never stays a zombie of this process while its
// handle is held. Nothing waits and nothing is killed.

#include "settings/ui/form/child_process.h"

#include <memory>

class QSocketNotifier;
class QTimer;

namespace wexen::settings {

class WatchedChild {
public:
    // Watches `process` on the event loop of the calling thread.
    explicit WatchedChild(ChildProcess process);
    // Stops watching, then lets go of the handle: a process that still runs
    // keeps running and is reaped once it ends.
    ~WatchedChild();
    // The watch refers to this object, so it stays where it was made.
    WatchedChild(const WatchedChild&) = delete;
    WatchedChild& operator=(const WatchedChild&) = delete;

    ChildProcess& Process() noexcept { return process_; }

private:
    // Reaps the process if it has ended; the watch ends with it.
    void CheckEnd();

    ChildProcess process_;
    // The pidfd's readability; where the system has no pidfd, a timer.
    std::unique_ptr<QSocketNotifier> endNotifier_;
    std::unique_ptr<QTimer> endPoll_;
};

} // namespace wexen::settings
