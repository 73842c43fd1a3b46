#include "picker/app/panel_text.h"

#include "picker/terminal/cell_width.h"
#include "picker/terminal/utf8_sequence.h"

#include <algorithm>

namespace wexen::picker {
namespace {

// Byte length of the character at text[i], never past the end.
std::size_t char_at(std::string_view text, std::size_t i) {
    // At least 1, so that loops stepping by this length move forward on any byte.
    std::size_t length = std::max<std::size_t>(terminal::utf8_sequence_length(static_cast<unsigned char>(text[i])), 1);
    std::size_t n = 1;
    // Stops at the first byte that is not a continuation byte: E2 80 followed by "A" counts as two
    // bytes, and the "A" stays a character of its own.
    while (n < length && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// Cells of one character as char_at delimits it; a stray byte or a cut-off
// sequence takes one, as a terminal shows it as one replacement character.
std::size_t cells_of(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1 || character.size() != terminal::utf8_sequence_length(lead))
        return 1;
    char32_t code = lead & (0x7F >> character.size());
    for (std::size_t k = 1; k < character.size(); ++k)
        code = (code << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
    return static_cast<std::size_t>(terminal::cell_width(code));
}

// C0 controls, DEL, and C1 controls (U+0080 to U+009F, written C2 80 to C2 9F).
bool is_control(std::string_view character) {
    auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1)
        return lead < 0x20 || lead == 0x7F;
    // The second byte is a continuation byte, at least 80, so only the upper bound needs a test.
    return character.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F;
}

} // namespace

std::size_t char_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += char_at(text, i))
        ++count;
    return count;
}

std::size_t cell_count(std::string_view text) {
    std::size_t cells = 0;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        n = char_at(text, i);
        cells += cells_of(text.substr(i, n));
    }
    return cells;
}

std::string_view take_cells(std::string_view text, std::size_t cells) {
    std::size_t used = 0;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        n = char_at(text, i);
        used += cells_of(text.substr(i, n));
        if (used > cells)
            return text.substr(0, i);
    }
    return text;
}

std::string truncate_text(std::string_view text, std::size_t max) {
    if (cell_count(text) <= max)
        return std::string(text);
    std::string shown(take_cells(text, max > 0 ? max - 1 : 0));
    shown += kEllipsis;
    return shown;
}

std::string blank_controls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = char_at(text, i);
        std::string_view character = text.substr(i, n);
        if (is_control(character))
            shown += ' ';
        else
            shown += character;
        i += n;
    }
    return shown;
}

std::vector<std::string> wrap_status_text(std::string_view text, std::size_t width) {
    const std::size_t line_width = width > 0 ? width : 1;
    std::vector<std::string> lines;
    for (;;) {
        std::size_t end = text.find('\n');
        std::string_view piece = text.substr(0, end);
        while (!piece.empty() && piece.back() == '\r')
            piece.remove_suffix(1);

        // A line is ended only by the next character that does not fit, so
        // zero-width characters stay on the line of the character they mark.
        std::string line;
        std::size_t used = 0;
        bool ended_any = false;
        for (std::size_t i = 0; i < piece.size();) {
            std::size_t n = char_at(piece, i);
            std::string_view character = piece.substr(i, n);
            i += n;
            // A tab's four blanks are four characters, each may end a line.
            const bool tab = character == "\t";
            std::string_view shown = tab ? "    " : is_control(character) ? " " : character;
            const std::size_t step = tab ? 1 : shown.size();
            for (std::size_t b = 0; b < shown.size(); b += step) {
                std::string_view unit = shown.substr(b, step);
                const std::size_t cells = cells_of(unit);
                if (used > 0 && used + cells > line_width) {
                    lines.push_back(std::move(line));
                    line.clear();
                    used = 0;
                    ended_any = true;
                }
                line += unit;
                used += cells;
            }
        }
        if (!line.empty() || !ended_any)
            lines.push_back(std::move(line));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

} // namespace wexen::picker
