#include "settings/backend/error_drain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace wexen::settings;
using namespace std::chrono_literals;

namespace {

// Collects what the drain writes, from its thread.
struct Collected {
    // Guards entries, which the drain's thread fills while the test's thread reads.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> entries;

    // The callback holds a plain pointer to this object, which must therefore outlive the drain's
    // last write.
    DiagnosticWriter Writer() {
        return [this](const Exception& error) {
            std::lock_guard lock(mutex);
            entries.push_back(FullText(error));
            changed.notify_all();
        };
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        // The predicate also covers entries that came before the wait began; false means that 30
        // seconds passed without enough of them.
        return changed.wait_for(lock, 30s, [&] { return entries.size() >= count; });
    }
    std::vector<std::string> Snapshot() {
        std::lock_guard lock(mutex);
        return entries;
    }
};

// Returns the read end first, then the write end.
std::pair<int, int> MakePipe() {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    return {ends[0], ends[1]};
}

void Write(int fd, const std::string& text) { ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size())); }

} // namespace

TEST(ErrorDrain, EachLineBecomesOneIoErrorUpToTheEndOfTheStream) {
    auto collected = std::make_shared<Collected>();
    auto [read, write] = MakePipe();
    CancellationSource lifetime;
    StartErrorDrain(read, lifetime.Token(), collected->Writer());
    // Covers a plain line, a CR LF ending, an empty line and a line split across two writes.
    Write(write, "first line\nsecond, with CR\r\n\nthird ");
    Write(write, "arrives in pieces\nunterminated");
    ::close(write);
    // The fifth entry, "unterminated", appears only once the write end is closed.
    ASSERT_TRUE(collected->WaitFor(5));
    EXPECT_EQ(collected->Snapshot(), (std::vector<std::string>{
                                         "IOError: Settings backend: first line",
                                         "IOError: Settings backend: second, with CR",
                                         "IOError: Settings backend: ",
                                         "IOError: Settings backend: third arrives in pieces",
                                         "IOError: Settings backend: unterminated",
                                     }));
}

TEST(ErrorDrain, CancellingTheLifetimeEndsTheDrainQuietly) {
    auto collected = std::make_shared<Collected>();
    auto [read, write] = MakePipe();
    CancellationSource lifetime;
    StartErrorDrain(read, lifetime.Token(), collected->Writer());
    Write(write, "before\n");
    ASSERT_TRUE(collected->WaitFor(1));
    lifetime.Cancel();
    // A line after the cancellation is not written: the drain either ends
    // before it reads it or has closed its end already (EPIPE, not SIGPIPE).
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    [[maybe_unused]] const auto ignored = ::write(write, "after\n", 6);
    std::signal(SIGPIPE, previous);
    // Once the drain has ended it closes its end, which the write end reports
    // as POLLERR (asked for or not); until then the poll waits.
    pollfd end{write, 0, 0};
    ASSERT_EQ(::poll(&end, 1, 60'000), 1) << "the drain did not end";
    EXPECT_TRUE(end.revents & POLLERR);
    ::close(write);
    EXPECT_EQ(collected->Snapshot(), std::vector<std::string>{"IOError: Settings backend: before"});
}
