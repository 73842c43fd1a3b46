/*
 * Walks UTF-8 text one character at a time to count, cut, blank or wrap it for the panel. The
 * functions all step with char_at, so they agree on what one character is, and the result of one
 * can be measured with another. Bad bytes do not stop the walk.
 */
#include "picker/app/panel_text.h"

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

// One pass is enough because the cut position is noted before it is known to be needed. For "abcd"
// and max 3, cut is set at "c" and the fourth character gives "ab…", while "abc" comes back whole.
// With max 0, any text that is not empty becomes the ellipsis alone.
std::string truncate_text(std::string_view text, std::size_t max) {
    std::size_t keep = max > 0 ? max - 1 : 0;
    std::size_t count = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < text.size(); i += char_at(text, i)) {
        if (count == keep)
            cut = i;
        if (++count > max) {
            std::string shown(text.substr(0, cut));
            shown += kEllipsis;
            return shown;
        }
    }
    return std::string(text);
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
    // The count is at least 1 when compared, so a width of 0 would not match and the line would
    // never be cut.
    const std::size_t line_width = width > 0 ? width : 1;
    std::vector<std::string> lines;
    for (;;) {
        // Without a line feed, end is npos and the piece is the whole rest. Text ending in a line
        // feed gives one more, empty piece.
        std::size_t end = text.find('\n');
        std::string_view piece = text.substr(0, end);
        while (!piece.empty() && piece.back() == '\r')
            piece.remove_suffix(1);

        std::string line;
        std::size_t count = 0;
        // Tells an empty piece, which still needs a blank line, from one that ended exactly at the
        // width and is already stored. Ten characters at width 5 give two lines, not three.
        bool any = false;
        for (std::size_t i = 0; i < piece.size();) {
            std::size_t n = char_at(piece, i);
            std::string_view character = piece.substr(i, n);
            i += n;
            std::string_view shown = character == "\t" ? "    " : is_control(character) ? " " : character;
            // A tab's four blanks are four characters, each may end a line.
            for (std::size_t b = 0; b < shown.size();) {
                // A character shown unchanged is added with all its bytes, so a line cannot end
                // inside it. Replacement blanks are added one by one.
                std::size_t m = shown == character ? shown.size() : 1;
                line += shown.substr(b, m);
                b += m;
                any = true;
                if (++count == line_width) {
                    lines.push_back(std::move(line));
                    // A moved-from string has no specified content, so it is cleared before reuse.
                    line.clear();
                    count = 0;
                }
            }
        }
        if (count > 0 || !any)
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
