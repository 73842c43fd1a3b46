#pragma once
// The texts and small rules of the appearance card that need no widgets: the
// weight names, the invariant number reads of the font fields, the catalog
// check and search, the preview's colour and number texts, and the sizes that
// follow the window.

#include "settings/backend/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wexen::settings {

// "Regular (400)", "Bold (700)", "Weight (450)".
std::string WeightLabel(std::int32_t weight);

// A 32-bit whole number with white space around it and a leading sign
// allowed; nothing for anything else, an absent text included.
std::optional<std::int32_t> ReadInt32(const NullableText& text);

// A single-precision number (sign, decimal point, exponent; white space
// around it), nothing when it does not parse or is not finite as a float.
std::optional<float> ReadSingle(const NullableText& text);

// Throws InvalidDataError "The backend returned an invalid font catalog."
// unless the first entry is the bundled family with its exact label and
// every entry has a family and at least one weight.
void CheckCatalog(const std::vector<FontFamilyInfo>& catalog);

// Whether the label, a blank and the family contain `query` (already
// trimmed), ignoring case; the empty query matches everything.
bool MatchesFamilySearch(const FontFamilyInfo& entry, std::string_view query);

// "3 monospace fonts", or the no-match text for 0.
std::string MatchCountText(std::size_t matches);

// The first catalog entry whose family equals `family` ignoring case.
const FontFamilyInfo* FindFamily(const std::optional<std::vector<FontFamilyInfo>>& catalog,
                                 std::string_view family);

// White space trimmed at both ends (the invariant white space of the number
// and search texts: tab to carriage return and the blank).
std::string_view TrimBlanks(std::string_view text);

// "#" and each component as two upper-case hex digits: #1E1E2E.
std::string Hex(const Int32Array& rgb);

// The red, green and blue of a colour text ("#" and six hex digits);
// throws what ParseColor throws.
Int32Array Rgb(const NullableText& text);

// The shortest text that reads back as the same float: 14, 13.5.
std::string ShortestFloat(float value);

// The width of a preview request for a preview area: two less than the
// area, from 160 to 1000, truncated.
std::int32_t PreviewRequestWidth(double areaWidth);

// The display scale of a request, 1 without a window, from 0.5 to 4.
float PreviewScale(std::optional<double> windowScale);

// The family flyout's width: 436 without a window, else the window's
// content width less 64, from 260 to 440.
int FamilyFlyoutWidth(std::optional<double> windowWidth);

} // namespace wexen::settings
