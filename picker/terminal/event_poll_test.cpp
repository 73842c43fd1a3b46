#include "picker/terminal/event_poll.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace wexen::picker::terminal {
namespace {

using namespace std::chrono_literals;

struct Pipe {
    int read_end = -1, write_end = -1;
    Pipe() { EXPECT_EQ(::pipe(&read_end), 0); }
    ~Pipe() {
        ::close(read_end);
        if (write_end >= 0)
            ::close(write_end);
    }
    void write(std::string_view bytes) { ASSERT_EQ(::write(write_end, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void close_write() {
        ::close(write_end);
        write_end = -1;
    }
};

TEST(EventPoll, TimesOutWithoutInput) {
    Pipe pipe;
    EventPoll poll(pipe.read_end, false);
    auto event = poll.poll(20ms);
    ASSERT_TRUE(event);
    EXPECT_FALSE(*event);
}

TEST(EventPoll, GivesOneEventPerCall) {
    Pipe pipe;
    EventPoll poll(pipe.read_end, false);
    pipe.write("ab\x1b[B");
    std::vector<Event> events;
    for (int i = 0; i < 3; ++i) {
        auto event = poll.poll(5s);
        ASSERT_TRUE(event && *event);
        events.push_back(**event);
    }
    const std::vector<Event> expected{KeyEvent{KeyCode::Char, "a", {}}, KeyEvent{KeyCode::Char, "b", {}},
                                      KeyEvent{KeyCode::Down, {}, {}}};
    EXPECT_EQ(events, expected);
}

TEST(EventPoll, LoneEscapeResolvesAfterTheShortWait) {
    Pipe pipe;
    EventPoll poll(pipe.read_end, false);
    pipe.write("\x1b");
    auto event = poll.poll(5s);
    ASSERT_TRUE(event && *event);
    const Event esc = KeyEvent{KeyCode::Esc, {}, {}};
    EXPECT_EQ(**event, esc);
}

TEST(EventPoll, ResizeSignalIsAnEvent) {
    Pipe pipe;
    EventPoll poll(pipe.read_end, true);
    ASSERT_TRUE(poll.poll(1ms)); // installs the handler
    ::raise(SIGWINCH);
    auto event = poll.poll(5s);
    ASSERT_TRUE(event && *event);
    EXPECT_EQ(**event, Event{ResizeEvent{}});
}

TEST(EventPoll, AReadableWakeDescriptorEndsTheWaitWithoutAnEvent) {
    Pipe input, wake;
    EventPoll poll(input.read_end, false, wake.read_end);
    wake.write("!");
    // Without the wake this would wait the whole ten minutes; the wake stays
    // readable, so every later wait ends too.
    for (int i = 0; i < 2; ++i) {
        auto event = poll.poll(std::chrono::minutes(10));
        ASSERT_TRUE(event);
        EXPECT_FALSE(*event);
    }
}

TEST(EventPoll, EndOfInputIsAnError) {
    Pipe pipe;
    EventPoll poll(pipe.read_end, false);
    pipe.write("x");
    pipe.close_write();
    auto first = poll.poll(5s);
    ASSERT_TRUE(first && *first);
    EXPECT_FALSE(poll.poll(5s));
}

} // namespace
} // namespace wexen::picker::terminal
