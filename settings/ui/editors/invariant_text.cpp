/*
 * Converts numbers and colours to and from text, checking the grammar by hand and leaving the
 * number conversion to the standard library. The readers return nothing unless the whole text
 * matches, so a caller never gets a partly read value. Both number formatters split a finite value
 * into bare digits and an exponent with Decompose and lay out fixed notation with Fixed. Rounding
 * therefore works on decimal digits, not on the binary value. No function keeps state between
 * calls.
 */
#include "settings/ui/editors/invariant_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace wexen::settings {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Empty text fails, which is how the whole-number readers turn down "" and a lone sign.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// from_chars takes no leading "+"; the sign check is ours.
std::string_view WithoutPlus(std::string_view text) {
    return !text.empty() && text.front() == '+' ? text.substr(1) : text;
}

// A double in scientific form split into its significant digits and the
// decimal exponent of the first one: value = d.ddd x 10^exponent.
struct Digits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Without a precision the digits are the shortest that read back; with one they number precision +
// 1. For -12.75 the result is negative, "1275" and exponent 1. The value must be finite, since the
// text of NaN or infinity has no exponent to parse.
Digits Decompose(double value, std::optional<int> precision) {
    char buffer[64];
    auto result = precision ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::scientific, *precision)
                            : std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Digits out;
    if (!text.empty() && text.front() == '-') {
        out.negative = true;
        text.remove_prefix(1);
    }
    auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') out.digits.push_back(c);
    auto exponent = text.substr(e + 1);
    // from_chars rejects a leading plus, so the one in "e+01" is stepped over.
    std::from_chars(exponent.data() + (exponent.front() == '+' ? 1 : 0),
                    exponent.data() + exponent.size(), out.exponent);
    return out;
}

// A negative count gives an empty string; Fixed relies on this when the digits already fill the
// whole part.
std::string Zeros(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), '0'); }

// Fixed notation of 0.digits x 10^point (point digits before the decimal point).
std::string Fixed(const std::string& digits, int point, bool trimFraction) {
    // "1275" with point 2 gives "12.75", "1" with point 3 is padded to "100", and "5" with point
    // -1 gives "0.05".
    const int size = static_cast<int>(digits.size());
    std::string whole = point > 0 ? digits.substr(0, static_cast<std::size_t>(std::min(point, size))) +
                                        Zeros(point - size)
                                  : "0";
    std::string fraction = point >= size ? std::string()
                           : point >= 0  ? digits.substr(static_cast<std::size_t>(point))
                                         : Zeros(-point) + digits;
    if (trimFraction)
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? whole : whole + "." + fraction;
}

} // namespace

std::optional<double> ReadNumber(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    const bool negative = i < n && text[i] == '-';
    if (i < n && (text[i] == '-' || text[i] == '+')) ++i;

    // Scan the grammar and note the decimal magnitude of the first significant
    // digit, which tells an overflow from an underflow when from_chars reports
    // either as out of range.
    std::size_t digitCount = 0;
    long long magnitude = 0;
    bool significant = false;
    long long integerDigits = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++digitCount, ++integerDigits)
        if (!significant && text[i] != '0') {
            significant = true;
            magnitude = -integerDigits; // completed below once the count is known
        }
    // In "050" the 5 has index 1 among 3 digits, so the magnitude is -1 + 3 - 1 = 1, as in 5 x
    // 10^1.
    if (significant) magnitude += integerDigits - 1;
    if (i < n && text[i] == '.') {
        ++i;
        for (long long place = 1; i < n && IsDigit(text[i]); ++i, ++digitCount, ++place)
            if (!significant && text[i] != '0') {
                significant = true;
                magnitude = -place;
            }
    }
    // Besides a lone sign or point this rejects "nan" and "inf", which from_chars would accept.
    if (digitCount == 0) return std::nullopt;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '-' || text[i] == '+')) exponentNegative = text[i++] == '-';
        if (i == n || !IsDigit(text[i])) return std::nullopt;
        // The cap prevents integer overflow on a very long exponent, while the loop still consumes
        // each digit so that the end check below holds.
        for (; i < n && IsDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
        if (exponentNegative) exponent = -exponent;
    }
    if (i != n) return std::nullopt;

    auto body = WithoutPlus(text);
    double value = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error == std::errc::result_out_of_range) {
        // "0.000001e400" has magnitude -6, and -6 + 400 is positive, so it overflowed;
        // "10000e-404" gives 4 - 404 = -400 and reads as zero, with the sign kept.
        if (magnitude + exponent > 0) return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc() || end != body.data() + body.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> ReadWholeNumber(std::string_view text) {
    auto digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    if (!AllDigits(digits)) return std::nullopt;
    // The digit check above must come first: once the plus is removed from "+-1", from_chars would
    // read -1.
    auto body = WithoutPlus(text);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ReadExitCode(std::string_view text) {
    if (!AllDigits(text)) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FormatGeneral(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    auto d = Decompose(value, std::nullopt);
    std::string sign = d.negative ? "-" : "";
    // Adding 1 moves the point from d.ddd to 0.dddd, the form Fixed expects. Shortest digits need
    // no trimming, and negative zero comes out as "-0".
    if (d.exponent >= -4 && d.exponent < 15) return sign + Fixed(d.digits, d.exponent + 1, false);
    std::string mantissa = d.digits.substr(0, 1);
    if (d.digits.size() > 1) mantissa += "." + d.digits.substr(1);
    int magnitude = std::abs(d.exponent);
    return sign + mantissa + (d.exponent < 0 ? "E-" : "E+") + (magnitude < 10 ? "0" : "") +
           std::to_string(magnitude);
}

std::string FormatRounded(double value, int decimals) {
    if (!std::isfinite(value)) return FormatGeneral(value);
    auto d = Decompose(value, 14); // 15 significant digits
    if (d.digits.find_first_not_of('0') == std::string::npos) return "0";

    int point = d.exponent + 1;
    // For 2.3456 with 3 decimals, point is 1 and keep is 4: "2345" is kept and the next digit, 6,
    // raises it to "2346".
    const int keep = point + decimals; // significant digits that survive
    std::string kept;
    // The first digit lies at least two places past the last decimal kept, so it cannot round up.
    // With keep at 0 it still can: 0.0006 with 3 decimals gives "0.001".
    if (keep < 0) return "0";
    if (keep >= static_cast<int>(d.digits.size())) {
        kept = d.digits;
    } else {
        kept = d.digits.substr(0, static_cast<std::size_t>(keep));
        if (d.digits[static_cast<std::size_t>(keep)] >= '5') { // half away from zero
            int at = keep - 1;
            for (; at >= 0 && kept[static_cast<std::size_t>(at)] == '9'; --at)
                kept[static_cast<std::size_t>(at)] = '0';
            if (at >= 0) {
                ++kept[static_cast<std::size_t>(at)];
            } else {
                // The carry ran through every kept digit, or there were none. 999.9996 with 3
                // decimals turns "999999" into "1000000" and point 3 into 4, giving "1000" after
                // trimming.
                kept.insert(kept.begin(), '1');
                ++point;
            }
        }
    }
    // Reached with nothing kept and no rounding up, as for 0.0004 with 3 decimals; returning here
    // also drops the minus sign.
    if (kept.find_first_not_of('0') == std::string::npos) return "0";
    return (d.negative ? "-" : "") + Fixed(kept, point, true);
}

std::optional<RgbColor> ReadColorText(std::string_view text) {
    if (text.size() != 7 || text.front() != '#') return std::nullopt;
    auto hex = text.substr(1);
    // After this check the conversion cannot fail: six hex digits fill 24 bits, and each cast
    // below keeps the low byte of its shift.
    if (!std::all_of(hex.begin(), hex.end(), IsHexDigit)) return std::nullopt;
    std::uint32_t value = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    return RgbColor{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                    static_cast<std::uint8_t>(value)};
}

std::string FormatColorText(RgbColor color) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "#";
    for (std::uint8_t byte : {color.red, color.green, color.blue}) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0xF]);
    }
    return text;
}

} // namespace wexen::settings
