#pragma once
// The terminal events the picker reacts to: keys, mouse reports and resizes.

#include <cstdint>
#include <string>
#include <variant>

namespace wexen::picker::terminal {

enum class KeyCode : std::uint8_t {
    Char, // text holds the character as UTF-8
    Enter,
    Backspace,
    Esc,
    Tab,
    BackTab,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Function, // F1 and up; which one does not matter here
};

struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool control = false;
    bool operator==(const Modifiers&) const = default;
};

struct KeyEvent {
    KeyCode code = KeyCode::Char;
    std::string text; // the character, for KeyCode::Char
    Modifiers modifiers;
    bool operator==(const KeyEvent&) const = default;
};

enum class MouseKind : std::uint8_t { Press, Release, Drag, Move, WheelUp, WheelDown, WheelLeft, WheelRight };
enum class MouseButton : std::uint8_t { Left, Middle, Right, None };

struct MouseEvent {
    MouseKind kind = MouseKind::Press;
    MouseButton button = MouseButton::None;
    std::uint16_t column = 0; // zero-based cell
    std::uint16_t row = 0;
    Modifiers modifiers;
    bool operator==(const MouseEvent&) const = default;
};

struct ResizeEvent {
    bool operator==(const ResizeEvent&) const = default;
};

using Event = std::variant<KeyEvent, MouseEvent, ResizeEvent>;

} // namespace wexen::picker::terminal
