#include "picker/terminal/cell_width.h"

#include <unicode/uchar.h>

namespace wexen::picker::terminal {
namespace {

constexpr char32_t kSoftHyphen = 0x00AD;

// Marks drawn on the character before them (variation selectors among them)
// and invisible format characters (joiners, directional marks). A soft hyphen
// is a format character that terminals show as a hyphen.
bool is_zero_width(UChar32 c) {
    switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
        return true;
    case U_FORMAT_CHAR:
        return c != kSoftHyphen;
    default:
        break;
    }
    // Hangul vowels and final consonants that join the syllable before them.
    return (c >= 0x1160 && c <= 0x11FF) || (c >= 0xD7B0 && c <= 0xD7FF);
}

bool is_wide(UChar32 c) {
    const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH || u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION);
}

} // namespace

int cell_width(char32_t character) {
    const auto c = static_cast<UChar32>(character);
    if (is_zero_width(c))
        return 0;
    return is_wide(c) ? 2 : 1;
}

} // namespace wexen::picker::terminal
