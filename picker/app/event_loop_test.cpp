#include "picker/app/event_loop.h"

#include "picker/app/screen_model.h"
#include "picker/channel.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace wexen::picker {
namespace {

using namespace std::chrono_literals;
using terminal::Event;
using terminal::KeyCode;
using terminal::KeyEvent;
using terminal::Modifiers;

Event key(KeyCode code, Modifiers modifiers = {}) { return KeyEvent{code, {}, modifiers}; }
Event ch(std::string text, Modifiers modifiers = {}) { return KeyEvent{KeyCode::Char, std::move(text), modifiers}; }

// The terminal of a test: a fixed pane size, frames rendered into a screen
// model, and a script of events (an empty step is a poll that times out).
class ScriptedTerminal : public LoopTerminal {
public:
    using Step = std::function<std::optional<Event>()>;

    std::uint16_t columns = 80, rows = 24;
    std::deque<Step> script;
    int frames = 0;
    std::optional<testing::ScreenModel> screen;
    std::optional<Error> draw_failure;
    bool exit = false; // as after an exit signal

    void then(Event event) {
        script.push_back([event] { return std::optional<Event>(event); });
    }
    void idle(int polls = 1) {
        for (int i = 0; i < polls; ++i)
            script.push_back([] { return std::nullopt; });
    }
    // The action runs inside poll_event and then counts as a timeout. What it captures by
    // reference must outlive the loop.
    void run(std::function<void()> action) {
        script.push_back([action] {
            action();
            return std::nullopt;
        });
    }

    Result<PanelLayout> draw_frame(const FrameInputs& inputs) override {
        if (draw_failure)
            return std::unexpected(*draw_failure);
        ++frames;
        terminal::OutputBuffer out;
        // Shapes are off, so the frame is text and colors only and the selected row is marked by
        // its background.
        auto layout = render_frame(out, {columns, rows}, inputs, false);
        if (!layout)
            return std::unexpected(layout.error());
        // A new model for each frame: text left from an earlier frame cannot satisfy shows().
        screen.emplace(columns, rows);
        screen->feed(out.bytes());
        return *layout;
    }

    Result<std::optional<Event>> poll_event(std::chrono::milliseconds) override {
        // An exhausted script is an error rather than a timeout; otherwise a loop that misses its
        // end would poll forever.
        if (script.empty())
            return fail("the script ran out");
        // Taken off the queue before it runs, so a step may append further steps to the script.
        Step step = std::move(script.front());
        script.pop_front();
        return step();
    }

    bool exit_requested() const override { return exit; }

    // Needs at least one drawn frame, because the screen is empty until draw_frame fills it. A
    // match must lie within one row.
    bool shows(std::string_view text) const {
        for (std::size_t y = 0; y < rows; ++y)
            if (screen->find(y, text) != std::string::npos)
                return true;
        return false;
    }
};

// The host of a test: records what the picker writes, and answers through a
// real channel as the reader thread would.
class ScriptedHost : public LoopHost {
public:
    std::vector<PickerMessage> sent;
    std::function<void(const PickerMessage&)> on_send;
    std::optional<Error> send_failure;
    // Optional so that a test can destroy it, which is how the channel sees the reader thread end.
    std::optional<Sender<HostEvent>> sender;
    std::optional<Receiver<HostEvent>> receiver;

    ScriptedHost() {
        auto [s, r] = make_channel<HostEvent>();
        sender.emplace(std::move(s));
        receiver.emplace(std::move(r));
    }

    void answer(std::string type, std::uint64_t id, std::optional<std::string> message = {}) {
        sender->send(StatusMessage{1, std::move(type), id, std::nullopt, std::move(message)});
    }

    // Valid only while the last message written is a launch request: std::get throws on a cancel,
    // and back() needs a message to exist.
    std::uint64_t last_select_id() const { return std::get<LaunchRequest>(sent.back()).request_id; }

    Result<> send(const PickerMessage& message) override {
        if (send_failure)
            return std::unexpected(*send_failure);
        sent.push_back(message);
        if (on_send)
            on_send(message);
        return {};
    }
    std::optional<HostEvent> try_receive() override { return receiver->try_receive(); }
    std::optional<HostEvent> receive_for(std::chrono::milliseconds timeout) override {
        waits.push_back(timeout);
        return receiver->receive_for(stretched_wait.value_or(timeout));
    }

    // The time-outs the loop waited with, in order.
    std::vector<std::chrono::milliseconds> waits;
    // When set, the channel is waited on this long instead: a wait that ends
    // well before it ended by an event, however slow the machine.
    std::optional<std::chrono::milliseconds> stretched_wait;
};

Favorite favorite(std::string name, std::string program = "prog", std::string description = {}) {
    Favorite f;
    f.name = std::move(name);
    f.program = std::move(program);
    f.description = std::move(description);
    return f;
}

// Rows are 0 Default shell, 1 Build, 2 Logs and 3 Broken. The empty program of the last one makes
// its launch fail before anything is sent.
PickerState start_state() {
    PickerState state;
    state.entries = {DefaultShellEntry{}, favorite("Build", "make"), favorite("Logs", "journalctl"),
                     favorite("Broken", "")};
    state.layout = panel_layout(80, 24, state.entries.size());
    return state;
}

TEST(PickerLoop, FiltersSelectsAndLaunchesUntilAccepted) {
    PickerState state = start_state();
    ScriptedTerminal terminal;
    ScriptedHost host;
    host.on_send = [&](const PickerMessage& message) {
        if (auto* select = std::get_if<LaunchRequest>(&message))
            host.answer("launch-accepted", select->request_id);
    };
    // The capital letter matches the small o in both names, so filtering ignores case.
    terminal.then(ch("O")); // Logs and Broken
    terminal.run([&] {
        EXPECT_TRUE(terminal.shows("› O"));
        EXPECT_FALSE(terminal.shows("Build"));
    });
    terminal.then(key(KeyCode::Down));
    // With two rows left, this second Down has nowhere to go and stays on Broken; Up then lands on
    // Logs. A selection that wrapped around would end on Broken instead.
    terminal.then(key(KeyCode::Down));
    terminal.then(key(KeyCode::Up));
    terminal.then(key(KeyCode::Enter));
    // Spare steps: the answer was queued during the send, so the next pass ends the loop before it
    // polls again.
    terminal.idle(3);

    auto result = run_picker_loop(state, terminal, host);
    ASSERT_TRUE(result) << result.error().chain_text();
    ASSERT_EQ(host.sent.size(), 1u);
    const auto& request = std::get<LaunchRequest>(host.sent[0]);
    EXPECT_EQ(request.request_id, 1u);
    EXPECT_EQ(request.target, LaunchTarget(CommandTarget{"journalctl", {}}));
    // That last pass draws the pending frame before it takes the answer, so this text is still on
    // the screen.
    EXPECT_TRUE(terminal.shows("Starting selected process..."));
}

TEST(PickerLoop, ExitRequestEndsTheLoopWithoutDrawingOrSending) {
    PickerState state = start_state();
    ScriptedTerminal terminal;
    ScriptedHost host;
    terminal.then(ch("b"));
    // The request arrives together with a key that would launch.
    terminal.script.push_back([&] {
        terminal.exit = true;
        return std::optional<Event>(key(KeyCode::Enter));
    });
    terminal.idle(3);

    auto result = run_picker_loop(state, terminal, host);
    ASSERT_TRUE(result) << result.error().chain_text();
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(terminal.frames, 2); // the first frame and the one after "b"
    EXPECT_EQ(terminal.script.size(), 3u);
}

TEST(PickerLoop, RejectedLaunchShowsTheMessageAndLetsTheUserChooseAgain) {
    PickerState state = start_state();
    ScriptedTerminal terminal;
    ScriptedHost host;
    // Launches row 0 with request id 1. The host has no on_send here, so the launch stays pending
    // until the script answers.
    terminal.then(key(KeyCode::Enter));
    terminal.run([&] { EXPECT_TRUE(terminal.shows(" WAIT  Launching")); });
    // While pending, nothing but resizes counts.
    terminal.then(key(KeyCode::Esc));
    terminal.then(ch("c", {.control = true}));
    terminal.then(ch("q"));
    terminal.then(key(KeyCode::Down));
    terminal.then(terminal::MouseEvent{terminal::MouseKind::Press, terminal::MouseButton::Left, 10, 11, {}});
    terminal.then(key(KeyCode::Enter));
    terminal.run([&] {
        // One message means that neither the second Enter nor Esc, Ctrl+C or q wrote anything;
        // selection 0 means that Down and the click were ignored too.
        EXPECT_EQ(host.sent.size(), 1u);
        EXPECT_EQ(state.selection, 0u);
        host.answer("launch-rejected", 99, "stale");              // an older id: dropped
        host.answer("launch-rejected", host.last_select_id(), "The shell could not be started.");
    });
    // Each pass takes one host event, so the stale answer and the real one need separate passes
    // before the message is drawn.
    terminal.idle(2);
    terminal.run([&] {
        EXPECT_FALSE(state.pending);
        EXPECT_TRUE(terminal.shows("The shell could not be started."));
        EXPECT_FALSE(terminal.shows("stale"));
    });
    // The rejection left the selection at row 0, so Down reaches Build, and the new request gets
    // id 2.
    terminal.then(key(KeyCode::Down));
    terminal.then(key(KeyCode::Enter));
    terminal.run([&] { host.answer("launch-accepted", host.last_select_id()); });
    terminal.idle(2);

    auto result = run_picker_loop(state, terminal, host);
    ASSERT_TRUE(result) << result.error().chain_text();
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(std::get<LaunchRequest>(host.sent[1]).request_id, 2u);
    EXPECT_EQ(std::get<LaunchRequest>(host.sent[1]).target, LaunchTarget(CommandTarget{"make", {}}));
}

TEST(PickerLoop, ResizeRedrawsWhilePending) {
    PickerState state = start_state();
    ScriptedTerminal terminal;
    ScriptedHost host;
    terminal.then(key(KeyCode::Enter));
    terminal.idle(2);
    int frames = 0;
    // The baseline is taken after the pending frame has been drawn, so what is counted from here
    // on comes from later events.
    terminal.run([&] { frames = terminal.frames; });
    terminal.idle(2);
    terminal.run([&] {
        // Idle passes draw nothing, even with a launch pending. The new width set next has no
        // effect until the resize event arrives.
        EXPECT_EQ(terminal.frames, frames);
        terminal.columns = 100;
    });
    terminal.then(terminal::ResizeEvent{});
    terminal.run([&] {
        EXPECT_EQ(terminal.frames, frames + 1);
        // The first request of a fresh state has id 1.
        host.answer("launch-accepted", 1);
    });
    terminal.idle();
    EXPECT_TRUE(run_picker_loop(state, terminal, host));
}

TEST(PickerLoop, EmptyProgramShowsWhyAndSendsNothing) {
    PickerState state = start_state();
    ScriptedTerminal terminal;
    ScriptedHost host;
    // End selects the last row, Broken, whose program is empty.
    terminal.then(key(KeyCode::End));
    terminal.then(key(KeyCode::Enter));
    terminal.run([&] {
        EXPECT_TRUE(host.sent.empty());
        EXPECT_TRUE(terminal.shows("favorite Broken has an empty program"));
    });
    terminal.then(key(KeyCode::Home));
    terminal.then(key(KeyCode::Enter));
    terminal.run([&] { host.answer("launch-accepted", host.last_select_id()); });
    terminal.idle();
    ASSERT_TRUE(run_picker_loop(state, terminal, host));
    // The refused launch used up id 1 although it was never sent, so the first request written has
    // id 2.
    EXPECT_EQ(host.last_select_id(), 2u);
}

TEST(PickerLoop, EscCtrlCAndQCancel) {
    // q is pressed with an empty filter here.
    for (const Event& event : {key(KeyCode::Esc), ch("c", {.control = true}), ch("q")}) {
        PickerState state = start_state();
        ScriptedTerminal terminal;
        ScriptedHost host;
        host.on_send = [&](const PickerMessage& message) {
            // Queued during the send, so cancel_and_wait finds it at once and does not use up its
            // two seconds.
            if (std::holds_alternative<CancelRequest>(message))
                host.answer("cancelled", 0);
        };
        terminal.then(event);
        ASSERT_TRUE(run_picker_loop(state, terminal, host));
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_TRUE(std::holds_alternative<CancelRequest>(host.sent[0]));
    }
}

TEST(PickerLoop, CancelGivesUpWaitingAfterTwoSeconds) {
    PickerState state = start_state();
    ScriptedTerminal terminal;
    ScriptedHost host; // never answers, and its sender stays alive
    terminal.then(key(KeyCode::Esc));
    auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(run_picker_loop(state, terminal, host));
    // One wait of two seconds, which ran out, and the loop ended after it.
    EXPECT_EQ(host.waits, std::vector<std::chrono::milliseconds>{2000ms});
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 1900ms);
}

TEST(PickerLoop, CancelReturnsAtOnceWhenTheReaderIsGone) {
    PickerState state = start_state();
    ScriptedTerminal terminal;
    ScriptedHost host;
    host.sender.reset();
    // Were the wait not ended by the reader's going, it would last a minute.
    host.stretched_wait = std::chrono::minutes(1);
    terminal.then(key(KeyCode::Esc));
    auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(run_picker_loop(state, terminal, host));
    EXPECT_EQ(host.waits, std::vector<std::chrono::milliseconds>{2000ms});
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(50));
}

// Each case breaks one seam and expects that seam's own error text, with nothing added by the
// loop. The last case arranges nothing, so its first poll already finds the script empty.
TEST(PickerLoop, EndsWithTheErrorsOfItsSeams) {
    struct Case {
        const char* name;
        std::function<void(ScriptedTerminal&, ScriptedHost&)> arrange;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"host closed the connection",
         [](ScriptedTerminal& t, ScriptedHost& h) {
             h.sender->send(ReaderFailure{"failed to read picker frame: end of stream"});
             t.idle();
         },
         "failed to read picker frame: end of stream"},
        {"answer of another version, nothing pending",
         [](ScriptedTerminal& t, ScriptedHost& h) {
             // Version 2 has to fail even though no launch is pending; an answer with the right
             // version and an unknown id would just be dropped.
             h.sender->send(StatusMessage{2, "launch-accepted", 1, {}, {}});
             t.idle();
         },
         "Wexen sent an incompatible picker response"},
        {"writing select failed",
         [](ScriptedTerminal& t, ScriptedHost& h) {
             h.send_failure = Error("Broken pipe (os error 32)");
             t.then(key(KeyCode::Enter));
         },
         "Broken pipe (os error 32)"},
        {"writing cancel failed",
         [](ScriptedTerminal& t, ScriptedHost& h) {
             h.send_failure = Error("Broken pipe (os error 32)");
             t.then(key(KeyCode::Esc));
         },
         "Broken pipe (os error 32)"},
        {"drawing failed",
         [](ScriptedTerminal& t, ScriptedHost&) { t.draw_failure = Error("invalid radii: each radius must be between 0 and 1"); },
         "invalid radii: each radius must be between 0 and 1"},
        {"terminal input failed", [](ScriptedTerminal&, ScriptedHost&) {}, "the script ran out"},
    };
    for (const auto& c : cases) {
        PickerState state = start_state();
        ScriptedTerminal terminal;
        ScriptedHost host;
        c.arrange(terminal, host);
        auto result = run_picker_loop(state, terminal, host);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().chain_text(), c.error) << c.name;
    }
}

TEST(PickerLoop, QueuedStaleAnswersAreDrainedOnePerPassWithoutWaiting) {
    PickerState state = start_state();
    ScriptedTerminal terminal;
    ScriptedHost host;
    // Six answers are queued while nothing is pending, so none of them matches a request.
    for (int i = 0; i < 5; ++i)
        host.answer("launch-accepted", 42);
    host.answer("launch-accepted", 43);
    // The first poll of the run. It finds the channel empty, which shows that six passes took one
    // answer each and skipped the terminal wait.
    terminal.run([&] { EXPECT_FALSE(host.try_receive()); });
    terminal.then(key(KeyCode::Esc));
    ASSERT_TRUE(run_picker_loop(state, terminal, host));
    // Dropped answers ask for no redraw, so the opening frame is the only one.
    EXPECT_EQ(terminal.frames, 1);
}

} // namespace
} // namespace wexen::picker
