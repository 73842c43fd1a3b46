#pragma once
// The number and colour texts of the settings documents, read and written the
// same way under every process locale (QCoreApplication sets the C locale from
// the environment, so strtod and printf could read "1,5" or write "1,5").
// Everything here goes through std::from_chars and std::to_chars.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wexen::settings {

// A decimal number: an optional leading "-" or "+", digits with an optional
// decimal point ("1.", ".75"), an optional exponent ("2.5e0", "1E-3"). No white
// space, separators, hex or named values. A value too large for a double is
// rejected (it would not be finite); one too small reads as zero.
std::optional<double> ReadNumber(std::string_view text);

// A signed 64-bit whole number: an optional leading sign and decimal digits.
std::optional<std::int64_t> ReadWholeNumber(std::string_view text);

// A process exit code: decimal digits only (leading zeros allowed), at most
// 4294967295.
std::optional<std::uint32_t> ReadExitCode(std::string_view text);

// The shortest text that reads back as the same double, laid out in general
// notation: fixed for decimal exponents from -4 to 14 ("0.5", "100"), else an
// exponent with sign and at least two digits ("1E+15", "1E-05").
std::string FormatGeneral(double value);

// The value rounded half away from zero to at most `decimals` decimals, with no
// trailing zeros and no decimal point for a whole value: 2.3456 with 3 gives
// "2.346", 2 gives "2", 2.5 with 0 gives "3". The value is taken at 15
// significant digits first, so binary noise such as 0.30000000000000004 does
// not show. A result that rounds to zero is "0", never "-0".
std::string FormatRounded(double value, int decimals);

struct RgbColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// "#" and exactly six hex digits in either case; anything else is nothing.
std::optional<RgbColor> ReadColorText(std::string_view text);

// "#" and six upper-case hex digits.
std::string FormatColorText(RgbColor color);

} // namespace wexen::settings
