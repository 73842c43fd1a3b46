#include "picker/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace wexen::picker::terminal {
namespace {

KeyEvent key(KeyCode code, Modifiers modifiers = {}) { return {code, {}, modifiers}; }
KeyEvent ch(std::string text, Modifiers modifiers = {}) { return {KeyCode::Char, std::move(text), modifiers}; }
constexpr Modifiers CTRL{.control = true};
constexpr Modifiers ALT{.alt = true};
constexpr Modifiers SHIFT{.shift = true};

MouseEvent mouse(MouseKind kind, MouseButton button, std::uint16_t column, std::uint16_t row,
                 Modifiers modifiers = {}) {
    return {kind, button, column, row, modifiers};
}

// The events of `bytes` when nothing more arrives: each wait for the rest of
// a sequence times out.
std::vector<Event> decode_all(std::string_view bytes) {
    InputDecoder decoder;
    decoder.feed(bytes);
    std::vector<Event> events;
    for (;;) {
        while (auto event = decoder.next())
            events.push_back(*event);
        if (!decoder.has_partial())
            return events;
        if (auto event = decoder.resolve_partial())
            events.push_back(*event);
    }
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<Event> events;
};

TEST(InputDecoder, DecodesTheTable) {
    const std::vector<Case> cases = {
        {"enter is CR", "\r", {key(KeyCode::Enter)}},
        {"LF is Ctrl+J", "\n", {ch("j", CTRL)}},
        {"Ctrl+K", "\x0b", {ch("k", CTRL)}},
        {"Ctrl+C", "\x03", {ch("c", CTRL)}},
        {"Ctrl+A", "\x01", {ch("a", CTRL)}},
        {"tab", "\t", {key(KeyCode::Tab)}},
        {"backspace DEL", "\x7f", {key(KeyCode::Backspace)}},
        {"backspace BS", "\x08", {key(KeyCode::Backspace)}},
        {"letters", "qQ", {ch("q"), ch("Q")}},
        {"blank", " ", {ch(" ")}},
        {"two-byte UTF-8", "\xc3\xa9", {ch("\xc3\xa9")}},
        {"three-byte UTF-8", "\xe2\x80\xa6", {ch("\xe2\x80\xa6")}},
        {"four-byte UTF-8", "\xf0\x9f\x98\x80", {ch("\xf0\x9f\x98\x80")}},
        {"invalid byte dropped", "\xff" "a", {ch("a")}},
        {"overlong form dropped", "\xc0\xaf" "a", {ch("a")}},
        {"cut UTF-8 then text", "\xe2\x80" "a", {ch("a")}},
        {"lone ESC", "\x1b", {key(KeyCode::Esc)}},
        {"ESC ESC", "\x1b\x1b", {key(KeyCode::Esc), key(KeyCode::Esc)}},
        // A timed-out ESC is one Esc; what came after it is new input.
        {"timed-out ESC [", "\x1b[", {key(KeyCode::Esc), ch("[")}},
        {"timed-out ESC O", "\x1bO", {key(KeyCode::Esc), ch("O")}},
        {"timed-out cut CSI", "\x1b[1;", {key(KeyCode::Esc), ch("["), ch("1"), ch(";")}},
        {"timed-out cut SGR mouse", "\x1b[<0;1", {key(KeyCode::Esc), ch("["), ch("<"), ch("0"), ch(";"), ch("1")}},
        {"timed-out cut X10 mouse", "\x1b[M!", {key(KeyCode::Esc), ch("["), ch("M"), ch("!")}},
        {"ESC then a timed-out ESC [", "\x1b\x1b[", {key(KeyCode::Esc), key(KeyCode::Esc), ch("[")}},
        {"timed-out ESC before a cut UTF-8 sequence", "\x1b\xe2\x80", {key(KeyCode::Esc)}},
        {"timed-out cut UTF-8", "\xe2\x80", {}},
        {"Alt+j", "\x1bj", {ch("j", ALT)}},
        {"Alt+Enter", "\x1b\r", {key(KeyCode::Enter, ALT)}},
        {"Alt+UTF-8", "\x1b\xc3\xa9", {ch("\xc3\xa9", ALT)}},
        {"up", "\x1b[A", {key(KeyCode::Up)}},
        {"down", "\x1b[B", {key(KeyCode::Down)}},
        {"right", "\x1b[C", {key(KeyCode::Right)}},
        {"left", "\x1b[D", {key(KeyCode::Left)}},
        {"ctrl up", "\x1b[1;5A", {key(KeyCode::Up, CTRL)}},
        {"shift down", "\x1b[1;2B", {key(KeyCode::Down, SHIFT)}},
        {"application up", "\x1bOA", {key(KeyCode::Up)}},
        {"home CSI H", "\x1b[H", {key(KeyCode::Home)}},
        {"home SS3", "\x1bOH", {key(KeyCode::Home)}},
        {"home 1~", "\x1b[1~", {key(KeyCode::Home)}},
        {"home 7~", "\x1b[7~", {key(KeyCode::Home)}},
        {"end CSI F", "\x1b[F", {key(KeyCode::End)}},
        {"end 4~", "\x1b[4~", {key(KeyCode::End)}},
        {"end 8~", "\x1b[8~", {key(KeyCode::End)}},
        {"page up", "\x1b[5~", {key(KeyCode::PageUp)}},
        {"page down", "\x1b[6~", {key(KeyCode::PageDown)}},
        {"insert", "\x1b[2~", {key(KeyCode::Insert)}},
        {"delete", "\x1b[3~", {key(KeyCode::Delete)}},
        {"F5", "\x1b[15~", {key(KeyCode::Function)}},
        {"F1 SS3", "\x1bOP", {key(KeyCode::Function)}},
        {"back tab", "\x1b[Z", {key(KeyCode::BackTab)}},
        {"focus in dropped", "\x1b[I" "x", {ch("x")}},
        {"unknown tilde dropped", "\x1b[99~" "x", {ch("x")}},
        {"SGR left press", "\x1b[<0;10;5M", {mouse(MouseKind::Press, MouseButton::Left, 9, 4)}},
        {"SGR left release", "\x1b[<0;10;5m", {mouse(MouseKind::Release, MouseButton::Left, 9, 4)}},
        {"SGR right press", "\x1b[<2;1;1M", {mouse(MouseKind::Press, MouseButton::Right, 0, 0)}},
        {"SGR ctrl press", "\x1b[<16;3;4M", {mouse(MouseKind::Press, MouseButton::Left, 2, 3, CTRL)}},
        {"SGR wheel up", "\x1b[<64;7;8M", {mouse(MouseKind::WheelUp, MouseButton::None, 6, 7)}},
        {"SGR wheel down", "\x1b[<65;7;8M", {mouse(MouseKind::WheelDown, MouseButton::None, 6, 7)}},
        {"SGR wheel left", "\x1b[<66;7;8M", {mouse(MouseKind::WheelLeft, MouseButton::None, 6, 7)}},
        {"SGR drag", "\x1b[<32;7;8M", {mouse(MouseKind::Drag, MouseButton::Left, 6, 7)}},
        {"SGR move", "\x1b[<35;7;8M", {mouse(MouseKind::Move, MouseButton::None, 6, 7)}},
        {"SGR wide column", "\x1b[<0;300;80M", {mouse(MouseKind::Press, MouseButton::Left, 299, 79)}},
        {"X10 press", "\x1b[M !!", {mouse(MouseKind::Press, MouseButton::Left, 0, 0)}},
        {"X10 release", "\x1b[M#!!", {mouse(MouseKind::Release, MouseButton::None, 0, 0)}},
        {"sequence then text", "\x1b[Aab", {key(KeyCode::Up), ch("a"), ch("b")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode_all(c.bytes), c.events) << c.name;
}

TEST(InputDecoder, WaitsForTheRestOfASplitSequence) {
    InputDecoder decoder;
    decoder.feed("\x1b[");
    EXPECT_FALSE(decoder.next());
    EXPECT_TRUE(decoder.has_partial());
    decoder.feed("<0;2;3");
    EXPECT_FALSE(decoder.next());
    decoder.feed("M");
    EXPECT_EQ(decoder.next(), Event{mouse(MouseKind::Press, MouseButton::Left, 1, 2)});
    EXPECT_FALSE(decoder.has_partial());

    decoder.feed("\xe2\x80");
    EXPECT_FALSE(decoder.next());
    decoder.feed("\xa6");
    EXPECT_EQ(decoder.next(), Event{ch("\xe2\x80\xa6")});
}

TEST(InputDecoder, TimedOutEscapeLeavesTheRestForLaterInput) {
    InputDecoder decoder;
    decoder.feed("\x1b[1;");
    EXPECT_FALSE(decoder.next());
    EXPECT_EQ(decoder.resolve_partial(), Event{key(KeyCode::Esc)});
    EXPECT_TRUE(decoder.has_partial());
    // The rest is new input, joined by what arrives next: an ESC that starts a
    // sequence of its own.
    decoder.feed("\x1b[A");
    EXPECT_EQ(decoder.next(), Event{ch("[")});
    EXPECT_EQ(decoder.next(), Event{ch("1")});
    EXPECT_EQ(decoder.next(), Event{ch(";")});
    EXPECT_EQ(decoder.next(), Event{key(KeyCode::Up)});
    EXPECT_FALSE(decoder.has_partial());
}

TEST(InputDecoder, EndlessSequenceIsDroppedNotAwaited) {
    InputDecoder decoder;
    decoder.feed("\x1b[" + std::string(100, '1'));
    EXPECT_FALSE(decoder.next());
    EXPECT_FALSE(decoder.has_partial());
}

} // namespace
} // namespace wexen::picker::terminal
