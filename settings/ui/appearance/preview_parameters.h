#pragma once
// What the font preview asks the backend for, taken from the draft, and the
// texts that describe a rendered preview.

#include "settings/backend/records.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wexen::settings {

// The first field "terminal." + key of the snapshot; InvalidOperationError
// naming the field when there is none.
SettingsField& AppearanceField(const SettingsSnapshot& snapshot, std::string_view key);

// The preview of the draft theme, or null when no preview has that id;
// InvalidDataError "Theme metadata missing." without previews.
const ThemePreview* FindDraftTheme(const SettingsSnapshot& snapshot);
// The same, with InvalidOperationError when no preview has that id.
const ThemePreview& DraftTheme(const SettingsSnapshot& snapshot);

// The parameters of the draft's preview for a preview area `areaWidth` wide
// at `scale` (already limited), or nothing when the family is blank or the
// size, line height or weight is not a number inside its field's range (the
// weight also whole). Throws what DraftTheme and Rgb throw.
std::optional<FontPreviewInput> PreviewParameters(const SettingsSnapshot& snapshot, double areaWidth, float scale);

// The parameters of a family's thumbnail in the family list.
FontPreviewInput ThumbnailParameters(const std::string& family, float scale);

// The request key: the parameters' compact JSON as the codec writes it.
std::string PreviewKey(const FontPreviewInput& input);

// What the preview shows of one rendered image.
struct PreviewTexts {
    std::string summary;     // theme name, "; " and the size text
    std::string description; // the accessible description
    std::vector<std::string> notices;
};

// `label` is the catalog label of the image's family, else the family.
PreviewTexts DescribePreview(const FontPreviewInput& input, const FontPreviewImage& image,
                             const ThemePreview& theme, const std::string& label);

// The notice of a preview cut to its frame.
inline constexpr const char* kCroppedNotice = "The sample is cropped to fit; your size and line height are unchanged.";

} // namespace wexen::settings
