#include "picker/terminal/input_decoder.h"

#include "picker/terminal/utf8_sequence.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace wexen::picker::terminal {
namespace {

constexpr char ESC = '\x1b';
// A sequence longer than this without its final byte is garbage, not a wait.
constexpr std::size_t MAX_SEQUENCE = 64;

enum class Status { Event, Skip, Incomplete };

struct Parsed {
    Status status;
    std::size_t length = 0;
    Event event{};
};

Parsed incomplete() { return {Status::Incomplete}; }
Parsed skip(std::size_t length) { return {Status::Skip, length}; }

Parsed key(std::size_t length, KeyCode code, Modifiers modifiers = {}, std::string text = {}) {
    return {Status::Event, length, KeyEvent{code, std::move(text), modifiers}};
}

Parsed control_char(std::size_t length, char letter) {
    return key(length, KeyCode::Char, {.control = true}, std::string(1, letter));
}

// xterm's modifier parameter: 1 + (shift 1 | alt 2 | control 4 | meta 8).
Modifiers modifiers_from_parameter(unsigned parameter) {
    unsigned bits = parameter > 0 ? parameter - 1 : 0;
    return {.shift = (bits & 1) != 0, .alt = (bits & 10) != 0, .control = (bits & 4) != 0};
}

// Whether byte i of a sequence led by `lead` is a valid continuation byte
// (excluding overlong forms, surrogates and values above U+10FFFF).
bool valid_continuation(unsigned char lead, std::size_t i, unsigned char byte) {
    if (i == 1) {
        if (lead == 0xE0)
            return byte >= 0xA0 && byte <= 0xBF;
        if (lead == 0xED)
            return byte >= 0x80 && byte <= 0x9F;
        if (lead == 0xF0)
            return byte >= 0x90 && byte <= 0xBF;
        if (lead == 0xF4)
            return byte >= 0x80 && byte <= 0x8F;
    }
    return byte >= 0x80 && byte <= 0xBF;
}

// One key from bytes that do not start with ESC.
Parsed parse_plain(std::string_view s) {
    auto b = static_cast<unsigned char>(s[0]);
    switch (b) {
    case '\r':
        return key(1, KeyCode::Enter);
    case '\n': // raw mode: Enter is CR, so LF is Ctrl+J
        return control_char(1, 'j');
    case '\t':
        return key(1, KeyCode::Tab);
    case 0x7F:
    case 0x08:
        return key(1, KeyCode::Backspace);
    case 0x00:
        return control_char(1, ' ');
    default:
        break;
    }
    if (b <= 0x1A)
        return control_char(1, static_cast<char>('a' + b - 1));
    if (b >= 0x1C && b <= 0x1F)
        return control_char(1, static_cast<char>('4' + b - 0x1C));
    if (b < 0x80)
        return key(1, KeyCode::Char, {}, std::string(1, static_cast<char>(b)));

    std::size_t length = utf8_sequence_length(b);
    if (length == 0)
        return skip(1);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size())
            return incomplete();
        if (!valid_continuation(b, i, static_cast<unsigned char>(s[i])))
            return skip(i);
    }
    return key(length, KeyCode::Char, {}, std::string(s.substr(0, length)));
}

Parsed mouse(std::size_t length, unsigned code, unsigned column, unsigned row, bool released) {
    MouseEvent event;
    event.modifiers = {.shift = (code & 4) != 0, .alt = (code & 8) != 0, .control = (code & 16) != 0};
    event.column = static_cast<std::uint16_t>(std::clamp(column, 1u, 65536u) - 1);
    event.row = static_cast<std::uint16_t>(std::clamp(row, 1u, 65536u) - 1);
    constexpr std::array buttons{MouseButton::Left, MouseButton::Middle, MouseButton::Right, MouseButton::None};
    if (code & 64) {
        constexpr std::array wheels{MouseKind::WheelUp, MouseKind::WheelDown, MouseKind::WheelLeft,
                                    MouseKind::WheelRight};
        event.kind = wheels[code & 3];
    } else if (code & 32) {
        event.button = buttons[code & 3];
        event.kind = event.button == MouseButton::None ? MouseKind::Move : MouseKind::Drag;
    } else {
        event.button = buttons[code & 3];
        // The X10 form reports every release as button 3.
        event.kind = released || event.button == MouseButton::None ? MouseKind::Release : MouseKind::Press;
    }
    return {Status::Event, length, event};
}

// Splits "1;5" into numbers; a missing or malformed number counts as 0.
std::array<unsigned, 4> parameters(std::string_view text) {
    std::array<unsigned, 4> values{};
    for (std::size_t n = 0; n < values.size() && !text.empty(); ++n) {
        std::size_t end = text.find(';');
        std::string_view part = text.substr(0, end);
        std::from_chars(part.data(), part.data() + part.size(), values[n]);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return values;
}

Parsed parse_sgr_mouse(std::string_view s) {
    // ESC [ < code ; column ; row (M press | m release)
    std::size_t i = 3;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';'))
        ++i;
    if (i == s.size())
        return s.size() > MAX_SEQUENCE ? skip(s.size()) : incomplete();
    if (s[i] != 'M' && s[i] != 'm')
        return skip(i);
    auto p = parameters(s.substr(3, i - 3));
    return mouse(i + 1, p[0], p[1], p[2], s[i] == 'm');
}

Parsed key_for_final(std::size_t length, char final, Modifiers modifiers) {
    switch (final) {
    case 'A': return key(length, KeyCode::Up, modifiers);
    case 'B': return key(length, KeyCode::Down, modifiers);
    case 'C': return key(length, KeyCode::Right, modifiers);
    case 'D': return key(length, KeyCode::Left, modifiers);
    case 'H': return key(length, KeyCode::Home, modifiers);
    case 'F': return key(length, KeyCode::End, modifiers);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return key(length, KeyCode::Function, modifiers);
    default: return skip(length);
    }
}

Parsed parse_csi(std::string_view s) {
    if (s.size() < 3)
        return incomplete();
    if (s[2] == 'M') { // X10 mouse: three bytes, each value + 32
        if (s.size() < 6)
            return incomplete();
        auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]) - 32u; };
        return mouse(6, byte(3), byte(4), byte(5), false);
    }
    if (s[2] == '<')
        return parse_sgr_mouse(s);

    std::size_t i = 2;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F)
        ++i;
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F)
        ++i;
    if (i == s.size())
        return s.size() > MAX_SEQUENCE ? skip(s.size()) : incomplete();
    char final = s[i];
    if (final < 0x40 || final > 0x7E)
        return skip(i);
    std::size_t length = i + 1;
    auto p = parameters(s.substr(2, i - 2));
    Modifiers modifiers = modifiers_from_parameter(p[1]);
    if (final == 'Z')
        return key(length, KeyCode::BackTab, modifiers);
    if (final != '~')
        return key_for_final(length, final, modifiers);
    switch (p[0]) {
    case 1:
    case 7: return key(length, KeyCode::Home, modifiers);
    case 2: return key(length, KeyCode::Insert, modifiers);
    case 3: return key(length, KeyCode::Delete, modifiers);
    case 4:
    case 8: return key(length, KeyCode::End, modifiers);
    case 5: return key(length, KeyCode::PageUp, modifiers);
    case 6: return key(length, KeyCode::PageDown, modifiers);
    default:
        if ((p[0] >= 11 && p[0] <= 15) || (p[0] >= 17 && p[0] <= 21) || p[0] == 23 || p[0] == 24)
            return key(length, KeyCode::Function, modifiers);
        return skip(length);
    }
}

Parsed parse(std::string_view s) {
    if (s[0] != ESC)
        return parse_plain(s);
    if (s.size() == 1)
        return incomplete();
    if (s[1] == '[')
        return parse_csi(s);
    if (s[1] == 'O') { // SS3: application-mode cursor keys and F1 to F4
        if (s.size() < 3)
            return incomplete();
        return key_for_final(3, s[2], {});
    }
    if (s[1] == ESC)
        return key(1, KeyCode::Esc);
    // ESC before a key is that key with Alt.
    Parsed inner = parse_plain(s.substr(1));
    if (inner.status == Status::Incomplete)
        return inner;
    inner.length += 1;
    if (auto* k = std::get_if<KeyEvent>(&inner.event); k && inner.status == Status::Event)
        k->modifiers.alt = true;
    return inner;
}

} // namespace

std::optional<Event> InputDecoder::next() {
    while (!buffer_.empty()) {
        Parsed parsed = parse(buffer_);
        if (parsed.status == Status::Incomplete)
            return std::nullopt;
        buffer_.erase(0, parsed.length);
        if (parsed.status == Status::Event)
            return std::move(parsed.event);
    }
    return std::nullopt;
}

std::optional<Event> InputDecoder::resolve_partial() {
    if (buffer_.empty())
        return std::nullopt;
    // Only the first byte is settled; next() decodes the rest as new input
    // (the continuation bytes of a cut UTF-8 sequence are stray bytes then).
    bool escape = buffer_[0] == ESC;
    buffer_.erase(0, 1);
    if (escape)
        return KeyEvent{KeyCode::Esc, {}, {}};
    return std::nullopt;
}

} // namespace wexen::picker::terminal
