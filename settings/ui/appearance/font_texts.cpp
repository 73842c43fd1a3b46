/*
 * Turns setting texts, catalog entries and measurements into the values and strings that the font
 * controls work with. The functions keep no state, so they can be called in any order. Texts that
 * are not usable numbers come back as no value, sizes and scales are clamped, and a bad catalog
 * throws. The number readers and the catalog check share one notion of a blank, while the family
 * search takes its query as given.
 */
#include "settings/ui/appearance/font_texts.h"

#include "settings/backend/errors.h"
#include "settings/ui/editors/color_input.h"
#include "settings/ui/editors/invariant_text.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace wexen::settings {

namespace {

// Space and the control characters from tab to carriage return, whatever the locale. Other Unicode
// spaces do not count as blanks.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

QString ToQ(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

std::string WeightLabel(std::int32_t weight) {
    const char* name = "Weight";
    switch (weight) {
    case 100: name = "Thin"; break;
    case 200: name = "Extra light"; break;
    case 300: name = "Light"; break;
    case 400: name = "Regular"; break;
    case 500: name = "Medium"; break;
    case 600: name = "Semi bold"; break;
    case 700: name = "Bold"; break;
    case 800: name = "Extra bold"; break;
    case 900: name = "Black"; break;
    case 1000: name = "Extra black"; break;
    default: break;
    }
    return std::string(name) + " (" + std::to_string(weight) + ")";
}

// The result points into the caller's text, which must outlive it. A text of blanks alone gives an
// empty view.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> ReadInt32(const NullableText& text) {
    if (!text)
        return std::nullopt;
    const auto value = ReadWholeNumber(TrimBlanks(*text));
    // The range is checked before the cast, so 2147483648 gives no value instead of wrapping to a
    // negative one.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<float> ReadSingle(const NullableText& text) {
    if (!text)
        return std::nullopt;
    std::string_view number = TrimBlanks(*text);
    // The grammar (sign, point, exponent) is the editors' own; the value is
    // then read as a float directly, so it rounds once.
    const auto asDouble = ReadNumber(number);
    if (!asDouble)
        return std::nullopt;
    // from_chars does not accept a leading plus sign.
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves value untouched when out of range, so the double decides: 1e60 becomes
    // infinite and is refused below, 1e-60 becomes 0 and is returned.
    if (error == std::errc::result_out_of_range)
        value = static_cast<float>(*asDouble); // infinite when too large, zero when too small
    else if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

void CheckCatalog(const std::vector<FontFamilyInfo>& catalog) {
    // The emptiness test must come first, as front() needs an entry. Labels of later entries are
    // not checked and may be null.
    bool valid = !catalog.empty() && catalog.front().Bundled && catalog.front().Label == "Bundled (JetBrains Mono)";
    for (const FontFamilyInfo& entry : catalog)
        if (!entry.Weights || entry.Weights->empty() || !entry.Family || TrimBlanks(*entry.Family).empty())
            valid = false;
    if (!valid)
        throw InvalidDataError("The backend returned an invalid font catalog.");
}

bool MatchesFamilySearch(const FontFamilyInfo& entry, std::string_view query) {
    if (query.empty())
        return true;
    // Joining both names with a blank lets a query run from the label into the family. The query
    // is not trimmed here, so callers must do it.
    const QString text = ToQ(entry.Label.value_or("")) + QLatin1Char(' ') + ToQ(entry.Family.value_or(""));
    return text.contains(ToQ(query), Qt::CaseInsensitive);
}

std::string MatchCountText(std::size_t matches) {
    if (matches == 0)
        return "No matching fonts. You can keep a family for another machine.";
    return std::to_string(matches) + " monospace fonts";
}

// The pointer goes into the catalog and is good only while that vector is unchanged. If families
// differ only in case, the first one wins.
const FontFamilyInfo* FindFamily(const std::optional<std::vector<FontFamilyInfo>>& catalog,
                                 std::string_view family) {
    if (!catalog)
        return nullptr;
    const QString wanted = ToQ(family);
    for (const FontFamilyInfo& entry : *catalog)
        if (QString::compare(ToQ(entry.Family.value_or("")), wanted, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

std::string Hex(const Int32Array& rgb) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (std::int32_t component : rgb) {
        // Keeps both digit indexes within the table: 300 gives FF and -5 gives 00.
        const int value = std::clamp(component, 0, 255);
        text += kDigits[value / 16];
        text += kDigits[value % 16];
    }
    return text;
}

Int32Array Rgb(const NullableText& text) {
    const QColor color = ParseColor(text.value_or(""));
    return Int32Array{color.red(), color.green(), color.blue()};
}

std::string ShortestFloat(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.1f gives "0.1". It adds no terminator, hence the explicit end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::int32_t PreviewRequestWidth(double areaWidth) {
    // Clamping before the cast keeps the value in range; the cast then drops the fraction, so
    // 500.7 gives 498.
    return static_cast<std::int32_t>(std::clamp(areaWidth - 2, 160.0, 1000.0));
}

float PreviewScale(std::optional<double> windowScale) {
    return static_cast<float>(std::clamp(windowScale.value_or(1.0), 0.5, 4.0));
}

// A width of 400 gives 336, 300 gives the minimum 260, and 900 gives the maximum 440.
int FamilyFlyoutWidth(std::optional<double> windowWidth) {
    if (!windowWidth)
        return 436;
    return static_cast<int>(std::clamp(*windowWidth - 64, 260.0, 440.0));
}

} // namespace wexen::settings
