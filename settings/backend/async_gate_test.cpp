/*
 * Tests who gets the gate's slot, and when, by running small coroutines on an event loop and
 * reading the order in which they log. The two queue tests start three coroutines, pump events
 * until one is done, then release or cancel by hand and pump again. The last test needs no queue,
 * as its token is cancelled from the start.
 */
#include "settings/backend/async_gate.h"

#include "settings/backend/errors.h"
#include "settings/backend/task_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wexen::settings;
using namespace wexen::settings::test_support;

namespace {

// Enters the gate, notes it, and holds it until `release` is set.
QCoro::Task<void> Hold(AsyncGate& gate, CancellationToken token, std::vector<std::string>& log, std::string name) {
    try {
        auto entry = gate.WaitAsync(token);
        co_await entry;
    } catch (const OperationCanceled&) {
        log.push_back(name + " cancelled");
        co_return;
    }
    // Returning does not free the slot, since the entry's destructor leaves an entered gate alone;
    // the test must call Release.
    log.push_back(name + " entered");
}

} // namespace

TEST(AsyncGate, AdmitsOneAtATimeInArrivalOrder) {
    TestApplication();
    AsyncGate gate;
    std::vector<std::string> log;
    Outcome<void> a, b, c;
    Watch(Hold(gate, {}, log, "a"), a);
    Watch(Hold(gate, {}, log, "b"), b);
    Watch(Hold(gate, {}, log, "c"), c);
    ASSERT_TRUE(RunEventsUntil([&] { return a.done; }));
    EXPECT_EQ(gate.CurrentCount(), 0);
    EXPECT_FALSE(b.done);

    gate.Release();
    ASSERT_TRUE(RunEventsUntil([&] { return b.done; }));
    EXPECT_FALSE(c.done);
    // Still 0: the slot went from a to b without becoming free in between.
    EXPECT_EQ(gate.CurrentCount(), 0);
    gate.Release();
    ASSERT_TRUE(RunEventsUntil([&] { return c.done; }));
    // With nobody waiting any more, this third Release is the one that brings the count back to 1.
    gate.Release();
    EXPECT_EQ(gate.CurrentCount(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a entered", "b entered", "c entered"}));
}

TEST(AsyncGate, ACancelledWaiterLeavesTheQueueWithoutTakingTheSlot) {
    TestApplication();
    AsyncGate gate;
    std::vector<std::string> log;
    CancellationSource bToken;
    Outcome<void> a, b, c;
    Watch(Hold(gate, {}, log, "a"), a);
    Watch(Hold(gate, bToken.Token(), log, "b"), b);
    Watch(Hold(gate, {}, log, "c"), c);
    ASSERT_TRUE(RunEventsUntil([&] { return a.done; }));

    // b stands between a and c in the queue, so the next Release must reach c.
    bToken.Cancel();
    ASSERT_TRUE(RunEventsUntil([&] { return b.done; }));
    EXPECT_EQ(gate.CurrentCount(), 0) << "the holder is not disturbed";
    EXPECT_FALSE(c.done);

    gate.Release();
    ASSERT_TRUE(RunEventsUntil([&] { return c.done; }));
    EXPECT_EQ(log, (std::vector<std::string>{"a entered", "b cancelled", "c entered"}));
    gate.Release();
    EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST(AsyncGate, AnAlreadyCancelledTokenNeverEnters) {
    TestApplication();
    AsyncGate gate;
    std::vector<std::string> log;
    CancellationSource cancelled;
    // Cancelled before the wait begins, so the entry settles without queueing although the gate is
    // free.
    cancelled.Cancel();
    RunTask(Hold(gate, cancelled.Token(), log, "a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a cancelled"}));
    EXPECT_EQ(gate.CurrentCount(), 1);
}
