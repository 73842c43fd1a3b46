#include "settings/backend/cancellation.h"

#include "settings/backend/errors.h"
#include "settings/backend/task_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wexen::settings;
using namespace std::chrono_literals;

TEST(Cancellation, CallbacksRunOnceInOrderAndLateOnesAtOnce) {
    CancellationSource source;
    std::vector<int> calls;
    auto first = source.Token().Register([&] { calls.push_back(1); });
    auto second = source.Token().Register([&] { calls.push_back(2); });
    EXPECT_FALSE(source.Token().IsCancellationRequested());
    source.Cancel();
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    auto late = source.Token().Register([&] { calls.push_back(3); });
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(source.Token().IsCancellationRequested());
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), OperationCanceled);
}

TEST(Cancellation, UnregisteredCallbacksDoNotRunEvenWhenRemovedByAnEarlierOne) {
    CancellationSource source;
    int calls = 0;
    CancellationRegistration later;
    auto first = source.Token().Register([&] { later.Unregister(); });
    later = source.Token().Register([&] { ++calls; });
    auto dropped = source.Token().Register([&] { ++calls; });
    dropped.Unregister();
    source.Cancel();
    EXPECT_EQ(calls, 0);
}

TEST(Cancellation, LinkedSourceFollowsItsParentButNotTheOtherWay) {
    CancellationSource parent;
    CancellationSource child(parent.Token());
    CancellationSource sibling(parent.Token());
    sibling.Cancel();
    EXPECT_FALSE(parent.IsCancellationRequested());
    parent.Cancel();
    EXPECT_TRUE(child.IsCancellationRequested());

    CancellationSource lateChild(parent.Token());
    EXPECT_TRUE(lateChild.IsCancellationRequested());
}

TEST(Cancellation, DestroyingASourceNeitherCancelsNorKeepsItsLink) {
    CancellationSource parent;
    CancellationToken token;
    {
        CancellationSource child(parent.Token());
        token = child.Token();
    }
    parent.Cancel();
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_FALSE(CancellationToken().IsCancellationRequested());
}

TEST(Cancellation, CancelAfterFiresOnTheEventLoopAndCanBeRestarted) {
    test_support::TestApplication();
    CancellationSource source;
    source.CancelAfter(1h);
    source.CancelAfter(20ms);
    EXPECT_FALSE(source.IsCancellationRequested());
    EXPECT_TRUE(test_support::RunEventsUntil([&] { return source.IsCancellationRequested(); }));
}
