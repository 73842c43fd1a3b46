#include "settings/ui/appearance/preview_parameters.h"

#include "settings/backend/backend_json.h"
#include "settings/backend/errors.h"
#include "settings/ui/appearance/font_texts.h"

namespace wexen::settings {

namespace {

// A number of a font field that a preview can use: finite as a float and
// inside the field's range (compared in double precision).
std::optional<float> Number(const SettingsSnapshot& snapshot, std::string_view key) {
    const SettingsField& field = AppearanceField(snapshot, key);
    const auto value = ReadSingle(field.Input);
    if (!value || !field.Range)
        return std::nullopt;
    const double wide = *value;
    if (wide < field.Range->Minimum || wide > field.Range->Maximum)
        return std::nullopt;
    return value;
}

} // namespace

SettingsField& AppearanceField(const SettingsSnapshot& snapshot, std::string_view key) {
    const std::string id = "terminal." + std::string(key);
    if (snapshot.Fields)
        for (const auto& field : *snapshot.Fields)
            if (field && field->Id() == id)
                return *field;
    throw InvalidOperationError("The settings backend omitted the " + id + " field.");
}

const ThemePreview* FindDraftTheme(const SettingsSnapshot& snapshot) {
    if (!snapshot.ThemePreviews)
        throw InvalidDataError("Theme metadata missing.");
    const NullableText& id = AppearanceField(snapshot, "theme").Input;
    for (const ThemePreview& theme : *snapshot.ThemePreviews)
        if (theme.Id == id)
            return &theme;
    return nullptr;
}

const ThemePreview& DraftTheme(const SettingsSnapshot& snapshot) {
    if (const ThemePreview* theme = FindDraftTheme(snapshot))
        return *theme;
    throw InvalidOperationError("No preview exists for theme " +
                                AppearanceField(snapshot, "theme").Input.value_or("") + ".");
}

std::optional<FontPreviewInput> PreviewParameters(const SettingsSnapshot& snapshot, double areaWidth, float scale) {
    const NullableText& family = AppearanceField(snapshot, "font_family").Input;
    if (!family || TrimBlanks(*family).empty())
        return std::nullopt;
    const auto size = Number(snapshot, "font_size");
    if (!size)
        return std::nullopt;
    const auto lineHeight = Number(snapshot, "line_height");
    if (!lineHeight)
        return std::nullopt;
    if (!Number(snapshot, "font_weight"))
        return std::nullopt;
    const auto weight = ReadInt32(AppearanceField(snapshot, "font_weight").Input);
    if (!weight)
        return std::nullopt;

    const ThemePreview& theme = DraftTheme(snapshot);
    const NullableText& foreground = AppearanceField(snapshot, "foreground").Input;
    const NullableText& background = AppearanceField(snapshot, "background").Input;
    std::vector<Int32Array> ansi;
    if (theme.Ansi)
        for (const NullableText& colour : *theme.Ansi)
            ansi.push_back(Rgb(colour));
    FontPreviewInput input(family, *weight, *size, *lineHeight, PreviewRequestWidth(areaWidth), scale,
                           Rgb(foreground && !foreground->empty() ? foreground : theme.Foreground),
                           Rgb(background && !background->empty() ? background : theme.Background), false,
                           std::move(ansi), Rgb(theme.Cursor));
    return input;
}

FontPreviewInput ThumbnailParameters(const std::string& family, float scale) {
    return FontPreviewInput(family, 400, 14, 24, 200, scale, Int32Array{205, 214, 244}, Int32Array{30, 30, 46}, true);
}

std::string PreviewKey(const FontPreviewInput& input) { return BackendJsonContext::EncodeFontPreviewInput(input); }

PreviewTexts DescribePreview(const FontPreviewInput& input, const FontPreviewImage& image,
                             const ThemePreview& theme, const std::string& label) {
    const std::string sizeText = label + " - " + ShortestFloat(input.FontSize) + " px, " +
                                 ShortestFloat(input.LineHeight) + " px line height";
    const std::string name = theme.Name.value_or("");
    PreviewTexts texts;
    texts.summary = name + "; " + sizeText;
    texts.description = sizeText + "; " + name + "; foreground " + Hex(input.Foreground.value_or(Int32Array{})) +
                        ", background " + Hex(input.Background.value_or(Int32Array{})) + ", cursor " +
                        theme.Cursor.value_or("") + ".";
    if (!image.Available)
        texts.notices.push_back("'" + input.Family.value_or("") +
                                "' is unavailable or not monospaced here. Wexen will use Bundled (JetBrains Mono); "
                                "your configured name is preserved.");
    if (image.EffectiveWeight != input.Weight)
        texts.notices.push_back("Requested weight " + std::to_string(input.Weight) + "; closest regular face is " +
                                WeightLabel(image.EffectiveWeight) + ".");
    return texts;
}

} // namespace wexen::settings
