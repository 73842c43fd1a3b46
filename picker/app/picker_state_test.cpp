#include "picker/app/picker_state.h"

#include <gtest/gtest.h>

#include <limits>

namespace wexen::picker {
namespace {

using terminal::Event;
using terminal::KeyCode;
using terminal::KeyEvent;
using terminal::Modifiers;
using terminal::MouseButton;
using terminal::MouseEvent;
using terminal::MouseKind;

constexpr Modifiers CTRL{.control = true};
constexpr Modifiers ALT{.alt = true};

Event key(KeyCode code, Modifiers modifiers = {}) { return KeyEvent{code, {}, modifiers}; }
Event ch(std::string text, Modifiers modifiers = {}) { return KeyEvent{KeyCode::Char, std::move(text), modifiers}; }
Event click(std::uint16_t column, std::uint16_t row, MouseKind kind = MouseKind::Press,
            MouseButton button = MouseButton::Left) {
    return MouseEvent{kind, button, column, row, {}};
}

Favorite favorite(std::string name, std::string program = "prog") {
    Favorite f;
    f.name = std::move(name);
    f.program = std::move(program);
    return f;
}

// A state as after one drawn frame at 80x24 with `count` entries.
PickerState state_with(std::size_t count) {
    PickerState state;
    state.entries.push_back(DefaultShellEntry{});
    for (std::size_t i = 1; i < count; ++i)
        state.entries.push_back(favorite("Item " + std::to_string(i)));
    refresh_visible(state);
    state.layout = frame_layout(80, 24, count, state.selection, 1);
    state.redraw = false;
    return state;
}

TEST(PickerState, KeysFollowTheTable) {
    struct Case {
        const char* name;
        std::string filter;
        std::size_t selection;
        Event event;
        Command command;
        std::string filter_after;
        std::size_t selection_after;
    };
    const std::vector<Case> cases = {
        {"Esc cancels", "", 3, key(KeyCode::Esc), Command::Cancel, "", 3},
        {"Esc with Alt cancels", "x", 0, key(KeyCode::Esc, ALT), Command::Cancel, "x", 0},
        {"Ctrl+C cancels", "abc", 0, ch("c", CTRL), Command::Cancel, "abc", 0},
        {"q on an empty filter cancels", "", 2, ch("q"), Command::Cancel, "", 2},
        {"Alt+q on an empty filter cancels", "", 2, ch("q", ALT), Command::Cancel, "", 2},
        {"q after text is typed", "a", 2, ch("q"), Command::None, "aq", 0},
        {"upper-case Q is typed", "", 2, ch("Q"), Command::None, "Q", 0},
        {"c alone is typed", "", 2, ch("c"), Command::None, "c", 0},
        {"Enter launches", "", 1, key(KeyCode::Enter), Command::Launch, "", 1},
        {"Up", "", 3, key(KeyCode::Up), Command::None, "", 2},
        {"Up stops at the top", "", 0, key(KeyCode::Up), Command::None, "", 0},
        {"Ctrl+K is Up", "", 3, ch("k", CTRL), Command::None, "", 2},
        {"Down", "", 3, key(KeyCode::Down), Command::None, "", 4},
        {"Down stops at the last", "", 19, key(KeyCode::Down), Command::None, "", 19},
        {"Ctrl+J is Down", "", 3, ch("j", CTRL), Command::None, "", 4},
        {"j alone is typed", "", 3, ch("j"), Command::None, "j", 0},
        {"Alt+j is ignored", "", 3, ch("j", ALT), Command::None, "", 3},
        {"Ctrl+A is ignored", "", 3, ch("a", CTRL), Command::None, "", 3},
        {"Home", "", 7, key(KeyCode::Home), Command::None, "", 0},
        {"End", "", 7, key(KeyCode::End), Command::None, "", 19},
        {"PageDown moves by ten", "", 2, key(KeyCode::PageDown), Command::None, "", 12},
        {"PageDown stops at the last", "", 15, key(KeyCode::PageDown), Command::None, "", 19},
        {"PageUp moves by ten", "", 12, key(KeyCode::PageUp), Command::None, "", 2},
        {"PageUp stops at the top", "", 5, key(KeyCode::PageUp), Command::None, "", 0},
        {"Backspace removes the last character", "ab\xc3\xa9", 4, key(KeyCode::Backspace), Command::None, "ab", 0},
        {"Backspace on an empty filter goes to the top", "", 4, key(KeyCode::Backspace), Command::None, "", 0},
        {"UTF-8 character is typed", "", 4, ch("\xc3\xa9"), Command::None, "\xc3\xa9", 0},
        {"Left is ignored", "", 4, key(KeyCode::Left), Command::None, "", 4},
        {"Tab is ignored", "", 4, key(KeyCode::Tab), Command::None, "", 4},
        {"Delete is ignored", "", 4, key(KeyCode::Delete), Command::None, "", 4},
    };
    for (const auto& c : cases) {
        PickerState state = state_with(20);
        state.filter = c.filter;
        state.selection = c.selection;
        EXPECT_EQ(handle_terminal_event(state, c.event), c.command) << c.name;
        EXPECT_EQ(state.filter, c.filter_after) << c.name;
        EXPECT_EQ(state.selection, c.selection_after) << c.name;
    }
}

TEST(PickerState, EndOnAnEmptyListKeepsTheTopAndEnterDoesNothing) {
    PickerState state = state_with(5);
    state.filter = "zz";
    refresh_visible(state);
    ASSERT_TRUE(state.visible.empty());
    handle_terminal_event(state, key(KeyCode::End));
    EXPECT_EQ(state.selection, 0u);
    EXPECT_FALSE(prepare_launch(state));
    EXPECT_EQ(state.next_request_id, 1u);
    EXPECT_FALSE(state.status);
}

TEST(PickerState, SelectionIsClampedWhenTheFilterNarrows) {
    PickerState state = state_with(20);
    state.selection = 15;
    state.filter = "item 1"; // Item 1 and Item 10 to 19
    refresh_visible(state);
    EXPECT_EQ(state.visible.size(), 11u);
    EXPECT_EQ(state.selection, 10u);
}

TEST(PickerState, VisibleListFollowsEveryFilterChange) {
    PickerState state = state_with(20);
    state.selection = 19;
    for (auto [filter, count] : {std::pair<std::string, std::size_t>{"item 1", 11}, {"item 1", 11}, {"item 19", 1},
                                 {"item 1", 11}, {"", 20}, {"zz", 0}, {"", 20}}) {
        state.filter = filter;
        update_visible(state);
        EXPECT_EQ(state.visible.size(), count) << '"' << filter << '"';
        EXPECT_LE(state.selection, last_position(state)) << '"' << filter << '"';
    }
}

TEST(PickerState, PagingAndWheelScrollAnOverflowingStatus) {
    PickerState state = state_with(20);
    state.status = std::string("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n22\n23\n24");
    state.layout = frame_layout(80, 24, 20, 0, 24); // 17 status lines shown, 7 do not fit
    ASSERT_EQ(status_overflow(state), 7u);
    state.selection = 4;
    handle_terminal_event(state, key(KeyCode::PageDown));
    EXPECT_EQ(state.scroll, 7u);
    EXPECT_EQ(state.selection, 4u);
    handle_terminal_event(state, key(KeyCode::PageUp));
    EXPECT_EQ(state.scroll, 0u);
    handle_terminal_event(state, click(10, 10, MouseKind::WheelDown, MouseButton::None));
    EXPECT_EQ(state.scroll, 3u);
    handle_terminal_event(state, click(10, 10, MouseKind::WheelUp, MouseButton::None));
    handle_terminal_event(state, click(10, 10, MouseKind::WheelUp, MouseButton::None));
    EXPECT_EQ(state.scroll, 0u);
    EXPECT_EQ(state.selection, 4u);

    state.status = "fits";
    handle_terminal_event(state, click(10, 10, MouseKind::WheelDown, MouseButton::None));
    EXPECT_EQ(state.selection, 7u);
    handle_terminal_event(state, click(10, 10, MouseKind::WheelUp, MouseButton::None));
    handle_terminal_event(state, click(10, 10, MouseKind::WheelUp, MouseButton::None));
    handle_terminal_event(state, click(10, 10, MouseKind::WheelUp, MouseButton::None));
    EXPECT_EQ(state.selection, 0u);
}

TEST(PickerState, ClicksSelectOnlyListRows) {
    // 80x24 with 20 entries: x 1, width 78, list rows 6 to 15; rows start at column 2.
    struct Case {
        const char* name;
        Event event;
        std::size_t selection;
    };
    const std::vector<Case> cases = {
        {"first row", click(2, 6), 0},
        {"fourth row", click(40, 9), 3},
        {"last list row", click(40, 15), 9},
        {"last column before the scroll bar", click(76, 8), 2},
        {"left border", click(1, 8), 5},
        {"scroll bar column", click(77, 8), 5},
        {"right border", click(78, 8), 5},
        {"filter line", click(40, 5), 5},
        {"below the list", click(40, 16), 5},
        {"right button", click(40, 8, MouseKind::Press, MouseButton::Right), 5},
        {"release", click(40, 8, MouseKind::Release), 5},
        {"drag", click(40, 8, MouseKind::Drag), 5},
    };
    for (const auto& c : cases) {
        PickerState state = state_with(20);
        state.selection = 5;
        EXPECT_EQ(handle_terminal_event(state, c.event), Command::None) << c.name;
        EXPECT_EQ(state.selection, c.selection) << c.name;
    }

    PickerState scrolled = state_with(20);
    scrolled.layout.first_visible = 7;
    handle_terminal_event(scrolled, click(40, 8));
    EXPECT_EQ(scrolled.selection, 9u);

    PickerState few = state_with(20);
    few.filter = "item 1";
    refresh_visible(few); // 11 visible on 10 rows
    few.filter = "item 2";
    refresh_visible(few); // 1 visible
    handle_terminal_event(few, click(40, 8));
    EXPECT_EQ(few.selection, 0u);
    EXPECT_FALSE(few.redraw);
}

TEST(PickerState, WhilePendingOnlyResizeActs) {
    PickerState state = state_with(20);
    state.pending = 1;
    state.selection = 5;
    for (const Event& event : {key(KeyCode::Esc), ch("c", CTRL), ch("q"), key(KeyCode::Down), key(KeyCode::Enter),
                               ch("x"), click(40, 8), click(40, 8, MouseKind::WheelDown, MouseButton::None)}) {
        EXPECT_EQ(handle_terminal_event(state, event), Command::None);
        EXPECT_EQ(state.selection, 5u);
        EXPECT_EQ(state.filter, "");
        EXPECT_FALSE(state.redraw);
    }
    handle_terminal_event(state, terminal::ResizeEvent{});
    EXPECT_TRUE(state.redraw);
}

TEST(PickerState, BuildsLaunchRequests) {
    auto shell = build_launch_request(DefaultShellEntry{}, 7).value();
    EXPECT_EQ(shell.request_id, 7u);
    EXPECT_EQ(shell.type, "select");
    EXPECT_EQ(shell.target, LaunchTarget{DefaultShellTarget{}});
    EXPECT_EQ(shell.working_directory, LaunchWorkingDirectory{InheritWorkingDirectory{}});
    EXPECT_EQ(shell.exit_behavior, PaneExitBehavior::Close);
    EXPECT_FALSE(shell.wait_for_key_on);

    Favorite build = favorite("Build", "make");
    build.args = {"-j", "8"};
    build.working_directory = "Inherit";
    build.exit_behavior = PaneExitBehavior::WaitForKey;
    build.wait_for_key_on = WaitForKeyCondition{std::vector<std::uint32_t>{1, 2}};
    auto command = build_launch_request(build, 2).value();
    EXPECT_EQ(command.target, LaunchTarget(CommandTarget{"make", {"-j", "8"}}));
    EXPECT_EQ(command.working_directory, LaunchWorkingDirectory(PathWorkingDirectory{"Inherit"}));
    EXPECT_EQ(command.exit_behavior, PaneExitBehavior::WaitForKey);
    EXPECT_EQ(command.wait_for_key_on, build.wait_for_key_on);

    Favorite inherit = favorite("Plain");
    EXPECT_EQ(build_launch_request(inherit, 3).value().working_directory,
              LaunchWorkingDirectory{InheritWorkingDirectory{}});

    struct Case {
        const char* name;
        Favorite entry;
        std::string error;
    };
    Favorite empty = favorite(" Spaced ", "");
    Favorite close_with_condition = favorite("Close");
    close_with_condition.wait_for_key_on = WaitForKeyCondition{WaitForKeyPreset::Always};
    Favorite failure_with_close = favorite("Failure");
    failure_with_close.wait_for_key_on = WaitForKeyCondition{WaitForKeyPreset::Failure};
    Favorite duplicate_codes = favorite("Codes");
    duplicate_codes.exit_behavior = PaneExitBehavior::WaitForKey;
    duplicate_codes.wait_for_key_on = WaitForKeyCondition{std::vector<std::uint32_t>{1, 2, 1}};
    const std::vector<Case> cases = {
        {"empty program", empty, "favorite  Spaced  has an empty program"},
        {"condition with close", close_with_condition, "wait_for_key_on requires exit_behavior = \"wait-for-key\""},
        {"failure with close", failure_with_close, "wait_for_key_on requires exit_behavior = \"wait-for-key\""},
        {"duplicate exit code", duplicate_codes, "wait_for_key_on contains duplicate exit code 1"},
    };
    for (const auto& c : cases) {
        auto result = build_launch_request(c.entry, 1);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().chain_text(), c.error) << c.name;
    }
}

TEST(PickerState, FailedBuildShowsWhyAndUsesUpTheId) {
    PickerState state = state_with(1);
    state.entries.push_back(favorite("Broken", ""));
    refresh_visible(state);
    state.selection = 1;
    state.scroll = 4;
    EXPECT_FALSE(prepare_launch(state));
    EXPECT_EQ(state.status, "favorite Broken has an empty program");
    EXPECT_EQ(state.next_request_id, 2u);
    EXPECT_EQ(state.scroll, 0u);
    EXPECT_TRUE(state.redraw);
    EXPECT_FALSE(state.pending);

    state.selection = 0;
    auto request = prepare_launch(state);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->request_id, 2u);
    launch_sent(state, request->request_id);
    EXPECT_EQ(state.pending, 2u);
    EXPECT_FALSE(state.status);

    state.pending.reset();
    state.next_request_id = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(prepare_launch(state)->request_id, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(prepare_launch(state)->request_id, std::numeric_limits<std::uint64_t>::max());
}

StatusMessage status(std::string type, std::uint64_t id, std::optional<std::string> message = {},
                     std::optional<std::string> reason = {}, std::uint16_t version = 1) {
    return {version, std::move(type), id, std::move(reason), std::move(message)};
}

TEST(PickerState, HostAnswersTheLaunch) {
    PickerState state = state_with(3);
    state.pending = 4;
    EXPECT_EQ(handle_host_event(state, status("launch-accepted", 3)).value(), HostOutcome::NextPass);
    EXPECT_EQ(handle_host_event(state, status("progress", 4)).value(), HostOutcome::Continue);
    EXPECT_EQ(state.pending, 4u);
    EXPECT_EQ(handle_host_event(state, status("launch-accepted", 4)).value(), HostOutcome::Accepted);

    state.scroll = 2;
    EXPECT_EQ(handle_host_event(state, status("launch-rejected", 4, "no such program", "not-found")).value(),
              HostOutcome::Continue);
    EXPECT_EQ(state.status, "no such program");
    EXPECT_FALSE(state.pending);
    EXPECT_EQ(state.scroll, 0u);
    EXPECT_TRUE(state.redraw);

    state.pending = 5;
    handle_host_event(state, status("launch-rejected", 5, std::nullopt, "not-found"));
    EXPECT_EQ(state.status, "not-found");
    state.pending = 6;
    handle_host_event(state, status("launch-rejected", 6));
    EXPECT_EQ(state.status, "Wexen rejected the launch.");

    // Nothing pending: answers are dropped, except one of another version.
    EXPECT_EQ(handle_host_event(state, status("launch-accepted", 6)).value(), HostOutcome::NextPass);
    auto incompatible = handle_host_event(state, status("launch-accepted", 6, {}, {}, 2));
    ASSERT_FALSE(incompatible);
    EXPECT_EQ(incompatible.error().chain_text(), "Wexen sent an incompatible picker response");
    auto failure = handle_host_event(state, ReaderFailure{"failed to read: end of stream"});
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.error().chain_text(), "failed to read: end of stream");
}

} // namespace
} // namespace wexen::picker
