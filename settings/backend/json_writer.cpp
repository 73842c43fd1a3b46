/*
 * Appends JSON values to the caller's buffer, each one first passing through Separate, which uses
 * first_ to decide on a comma. Text copies runs of plain ASCII and escapes the rest, so its output
 * is pure ASCII even for ill-formed UTF-8. Floats are taken apart into shortest digits and an
 * exponent, then laid out again in plain or exponent form.
 */
#include "settings/backend/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

#include "settings/backend/errors.h"

namespace wexen::settings {

namespace {

// 0: written as is; otherwise the character after the backslash, or 'u'.
constexpr std::array<char, 128> kAsciiEscapes = [] {
    std::array<char, 128> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = 'u';
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['\\'] = '\\';
    for (char c : {'"', '&', '\'', '+', '<', '>', '`'}) table[static_cast<unsigned char>(c)] = 'u';
    table[0x7F] = 'u';
    return table;
}();

constexpr char kHex[] = "0123456789ABCDEF";

void AppendUnit(std::string& out, unsigned unit) {
    char buffer[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF],
                      kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
    out.append(buffer, 6);
}

// Decodes one UTF-8 sequence at `p`; an ill-formed sequence yields U+FFFD
// for its first byte, so that every string has some encoding.
char32_t DecodeUtf8(const unsigned char*& p, const unsigned char* end) {
    const unsigned char lead = *p;
    int length;
    char32_t code;
    char32_t minimum;
    // `minimum` is the smallest code point that needs this length; it exposes overlong forms such
    // as E0 80 80, which decodes to 0. Continuation bytes, C0, C1 and F5 to FF cannot start a
    // sequence and fall to the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; code = lead & 0x1F; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; code = lead & 0x0F; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; code = lead & 0x07; minimum = 0x10000; }
    else { ++p; return 0xFFFD; }
    // Checked before any continuation byte is read. Only the lead is skipped, so a trailing E2 82
    // yields two U+FFFD.
    if (end - p < length) { ++p; return 0xFFFD; }
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) { ++p; return 0xFFFD; }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (p[i] & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++p;
        return 0xFFFD;
    }
    p += length;
    return code;
}

} // namespace

void JsonWriter::Int(std::int64_t value) {
    Separate();
    // The longest value, the minimum with its sign, takes 20 characters, so the conversion cannot
    // run out of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonWriter::Float(float value) {
    std::string text = FormatFloat(value); // throws before anything is written
    Separate();
    out_ += text;
}

void JsonWriter::Text(std::string_view utf8) {
    Separate();
    out_ += '"';
    auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    auto* const end = p + utf8.size();
    while (p < end) {
        const unsigned char* run = p;
        while (p < end && *p < 0x80 && kAsciiEscapes[*p] == 0) ++p;
        out_.append(reinterpret_cast<const char*>(run), p - run);
        if (p == end) break;
        if (*p < 0x80) {
            const char escape = kAsciiEscapes[*p];
            if (escape == 'u') {
                AppendUnit(out_, *p);
            } else {
                out_ += '\\';
                out_ += escape;
            }
            ++p;
            continue;
        }
        const char32_t code = DecodeUtf8(p, end);
        if (code < 0x10000) {
            AppendUnit(out_, code);
        } else {
            const char32_t offset = code - 0x10000;
            AppendUnit(out_, 0xD800 + (offset >> 10));
            AppendUnit(out_, 0xDC00 + (offset & 0x3FF));
        }
    }
    out_ += '"';
}

std::string FormatFloat(float value) {
    if (!std::isfinite(value))
        throw ArgumentError("A number that is not finite cannot be written as JSON.");
    // Shortest round-trip digits and exponent: "d[.ddd]e±XX".
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, result.ptr - buffer);
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);

    // General notation: exponent form when the decimal point would sit past
    // max(digits, 7) places or more than three zeros behind it.
    const int digitCount = static_cast<int>(digits.size());
    const int scale = exponent + 1; // position of the decimal point
    std::string out = negative ? "-" : "";
    // 1e6 has scale 7 and becomes "1000000", while 1e7 has scale 8 and becomes "1E+07". 16777216
    // has eight digits, so its scale of 8 still gives plain form. 0.0001 has scale -3 and stays
    // plain; 0.00001 becomes "1E-05".
    if (scale > std::max(digitCount, 7) || scale < -3) {
        out += digits[0];
        if (digitCount > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (scale > 0) {
        // 1234.5 has digits 12345 and scale 4, so the point follows the fourth digit; 1500 has
        // digits 15 and gains two zeros. Zero has scale 1 and gives "0", or "-0" when negative.
        out.append(digits, 0, std::min(scale, digitCount));
        if (scale > digitCount) out.append(scale - digitCount, '0');
        if (digitCount > scale) {
            out += '.';
            out.append(digits, scale);
        }
    } else {
        out += "0.";
        out.append(-scale, '0');
        out += digits;
    }
    return out;
}

} // namespace wexen::settings
