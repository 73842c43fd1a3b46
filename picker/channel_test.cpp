#include "picker/channel.h"

#include <gtest/gtest.h>
#include <thread>

namespace wexen::picker {
namespace {

TEST(Channel, DeliversInOrderAndKeepsItemsAfterTheSenderIsGone) {
    auto [sender, receiver] = make_channel<int>();
    EXPECT_FALSE(receiver.try_receive());
    EXPECT_TRUE(sender.send(1));
    EXPECT_TRUE(sender.send(2));
    { auto gone = std::move(sender); }
    EXPECT_EQ(receiver.try_receive(), 1);
    EXPECT_EQ(receiver.receive_for(std::chrono::seconds(5)), 2);
    EXPECT_TRUE(receiver.disconnected());
    EXPECT_FALSE(receiver.receive_for(std::chrono::seconds(5))); // returns at once: the sender is gone
}

TEST(Channel, SendFailsOnceTheReceiverIsDropped) {
    auto [sender, receiver] = make_channel<int>();
    { auto gone = std::move(receiver); }
    EXPECT_FALSE(sender.send(1));
}

TEST(Channel, ReceiveWaitsForAnotherThread) {
    auto [sender, receiver] = make_channel<std::string>();
    std::thread thread([s = std::move(sender)]() mutable { s.send("hello"); });
    EXPECT_EQ(receiver.receive_for(std::chrono::seconds(30)), "hello");
    thread.join();
}

TEST(Channel, ReceiveTimesOutWithNothingSent) {
    auto [sender, receiver] = make_channel<int>();
    EXPECT_FALSE(receiver.receive_for(std::chrono::milliseconds(20)));
    EXPECT_FALSE(receiver.disconnected());
}

} // namespace
} // namespace wexen::picker
