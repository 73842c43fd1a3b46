#pragma once
// The records that the settings editor exchanges with its settings backend.
//
// Written records (`BackendRequest`, `FieldInput`, `FavoriteInput`,
// `FontPreviewInput`) and the small read records (`NumericRange`,
// `ThemePreview`, `FontFamilyInfo`, `FontPreviewImage`, `BackendResponse`)
// are plain values. The shared read records (`SettingsSnapshot`,
// `SettingsField`, `SettingsKind`, `SettingsFavorite`) live behind
// std::shared_ptr so that editors can hold them while the draft changes, and
// so that "the same favorite" can be told by pointer identity; their members
// are fixed (const) except the four that the editor edits in place:
// `SettingsField::Input`, `SettingsField::Items`, `SettingsKind::Choices` and
// `SettingsSnapshot::Favorites`. Every read record can be built in code with
// all members given.
//
// A nullable text is std::optional<std::string>: std::nullopt is the wire's
// null (or a missing optional member). Texts are UTF-8.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wexen::settings {

using NullableText = std::optional<std::string>;
// Elements of a text array may themselves be null on the wire.
using TextArray = std::vector<NullableText>;
using Int32Array = std::vector<std::int32_t>;

class SettingsField;
class SettingsFavorite;
using SettingsFieldList = std::vector<std::shared_ptr<SettingsField>>;
using SettingsFavoriteList = std::vector<std::shared_ptr<SettingsFavorite>>;

// ---------------------------------------------------------------- written

// Built with their members in order. (Constructors, not aggregates: g++ 12
// destroys a parenthesised aggregate temporary twice when it is an argument
// of a coroutine call.)

// The save form of one field.
struct FieldInput {
    FieldInput(NullableText section, NullableText key, NullableText input,
               std::optional<TextArray> items = std::nullopt)
        : Section(std::move(section)), Key(std::move(key)), Input(std::move(input)),
          Items(std::move(items)) {}

    NullableText Section;
    NullableText Key;
    NullableText Input;
    std::optional<TextArray> Items; // absent for every field that is not a list

    bool operator==(const FieldInput&) const = default;
};

// The save form of one picker favorite.
struct FavoriteInput {
    FavoriteInput(std::int64_t id, std::optional<std::vector<FieldInput>> fields)
        : Id(id), Fields(std::move(fields)) {}

    std::int64_t Id;
    std::optional<std::vector<FieldInput>> Fields;

    bool operator==(const FavoriteInput&) const = default;
};

// The parameters of one font preview; colours are red, green, blue triples.
// (The colour arrays come by reference: moving an empty optional array makes
// g++ 12 warn falsely at every call site.)
struct FontPreviewInput {
    FontPreviewInput(NullableText family, std::int32_t weight, float fontSize, float lineHeight,
                     std::int32_t width, float scale, const std::optional<Int32Array>& foreground,
                     const std::optional<Int32Array>& background, bool thumbnail = false,
                     const std::optional<std::vector<Int32Array>>& ansi = std::nullopt,
                     const std::optional<Int32Array>& cursor = std::nullopt)
        : Family(std::move(family)), Weight(weight), FontSize(fontSize), LineHeight(lineHeight),
          Width(width), Scale(scale), Foreground(foreground), Background(background),
          Thumbnail(thumbnail), Ansi(ansi), Cursor(cursor) {}

    NullableText Family;
    std::int32_t Weight;
    float FontSize;
    float LineHeight;
    std::int32_t Width;
    float Scale;
    std::optional<Int32Array> Foreground;
    std::optional<Int32Array> Background;
    bool Thumbnail;
    std::optional<std::vector<Int32Array>> Ansi;
    std::optional<Int32Array> Cursor;

    bool operator==(const FontPreviewInput&) const = default;
};

// The envelope of every request frame.
struct BackendRequest {
    explicit BackendRequest(NullableText action,
                            std::optional<std::vector<FieldInput>> fields = std::nullopt,
                            std::optional<std::vector<FavoriteInput>> favorites = std::nullopt,
                            std::optional<FontPreviewInput> preview = std::nullopt)
        : Action(std::move(action)), Fields(std::move(fields)), Favorites(std::move(favorites)),
          Preview(std::move(preview)) {}

    NullableText Action;
    std::optional<std::vector<FieldInput>> Fields;
    std::optional<std::vector<FavoriteInput>> Favorites;
    std::optional<FontPreviewInput> Preview;
};

// ------------------------------------------------------------------- read

// The limits of a numeric field.
struct NumericRange {
    NumericRange(double minimum, double maximum, double step, bool slider)
        : Minimum(minimum), Maximum(maximum), Step(step), Slider(slider) {}

    double Minimum;
    double Maximum;
    double Step;
    bool Slider;
};

// A field's control type word and, for choice fields, its choices.
class SettingsKind {
public:
    SettingsKind(NullableText type, std::optional<TextArray> choices)
        : Type(std::move(type)), Choices(std::move(choices)) {}

    const NullableText Type;          // compared exactly, case-sensitive
    std::optional<TextArray> Choices; // a "platforms" field keeps its selection here
};

// One setting. Its id, save form and state are computed, never sent.
class SettingsField {
public:
    SettingsField(NullableText section, NullableText key, std::shared_ptr<SettingsKind> kind,
                  NullableText help, NullableText input, std::optional<TextArray> items,
                  std::optional<std::int32_t> maximumItems, std::optional<NumericRange> range)
        : Section(std::move(section)), Key(std::move(key)), Kind(std::move(kind)),
          Help(std::move(help)), Input(std::move(input)), Items(std::move(items)),
          MaximumItems(maximumItems), Range(std::move(range)) {}

    const NullableText Section;
    const NullableText Key;
    const std::shared_ptr<SettingsKind> Kind; // null when the backend sent none
    const NullableText Help;
    NullableText Input;             // the draft text
    std::optional<TextArray> Items; // the draft list of an array field
    const std::optional<std::int32_t> MaximumItems;
    const std::optional<NumericRange> Range;

    // Section, "." and key; an absent section or key counts as empty text.
    std::string Id() const;
    // The save form sent for this field. Throws InvalidDataError
    // "Missing array items for <id>." for a list field without items.
    FieldInput ToInput() const;
    // The compact JSON of ToInput(), computed afresh on every call; what
    // unsaved-change tracking compares. Throws as ToInput() does.
    std::string State() const;
};

// One picker favorite.
class SettingsFavorite {
public:
    SettingsFavorite(std::int64_t id, std::optional<SettingsFieldList> fields)
        : Id(id), Fields(std::move(fields)) {}

    const std::int64_t Id;
    const std::optional<SettingsFieldList> Fields;
};

// One theme offered by the theme chooser; colours are "#RRGGBB" texts.
struct ThemePreview {
    ThemePreview(NullableText id, NullableText name, NullableText foreground,
                 NullableText background, NullableText cursor, std::optional<TextArray> ansi)
        : Id(std::move(id)), Name(std::move(name)), Foreground(std::move(foreground)),
          Background(std::move(background)), Cursor(std::move(cursor)), Ansi(std::move(ansi)) {}

    NullableText Id;
    NullableText Name;
    NullableText Foreground;
    NullableText Background;
    NullableText Cursor;
    std::optional<TextArray> Ansi;
};

// One font catalog entry.
struct FontFamilyInfo {
    FontFamilyInfo(NullableText family, NullableText label, std::optional<Int32Array> weights,
                   bool bundled)
        : Family(std::move(family)), Label(std::move(label)), Weights(std::move(weights)),
          Bundled(bundled) {}

    NullableText Family;
    NullableText Label;
    std::optional<Int32Array> Weights;
    bool Bundled;
};

// One rendered font preview; Png is base64 text.
struct FontPreviewImage {
    FontPreviewImage(NullableText family, bool available, std::int32_t effectiveWeight,
                     std::int32_t width, std::int32_t height, bool clipped, NullableText png)
        : Family(std::move(family)), Available(available), EffectiveWeight(effectiveWeight),
          Width(width), Height(height), Clipped(clipped), Png(std::move(png)) {}

    NullableText Family;
    bool Available;
    std::int32_t EffectiveWeight;
    std::int32_t Width;
    std::int32_t Height;
    bool Clipped;
    NullableText Png;
};

// One document as the backend describes it.
class SettingsSnapshot {
public:
    SettingsSnapshot(std::int32_t version, NullableText path, std::optional<TextArray> sections,
                     std::optional<SettingsFieldList> fields, NullableText document,
                     NullableText pickerPath, std::optional<SettingsFavoriteList> favorites,
                     std::optional<SettingsFieldList> favoriteTemplate,
                     std::optional<std::int32_t> maximumFavorites,
                     std::optional<std::vector<ThemePreview>> themePreviews)
        : Version(version), Path(std::move(path)), Sections(std::move(sections)),
          Fields(std::move(fields)), Document(std::move(document)),
          PickerPath(std::move(pickerPath)), Favorites(std::move(favorites)),
          FavoriteTemplate(std::move(favoriteTemplate)), MaximumFavorites(maximumFavorites),
          ThemePreviews(std::move(themePreviews)) {}

    const std::int32_t Version;
    const NullableText Path;
    const std::optional<TextArray> Sections;
    const std::optional<SettingsFieldList> Fields;
    const NullableText Document; // "terminal" or "picker"
    const NullableText PickerPath;
    std::optional<SettingsFavoriteList> Favorites; // replaced by the favorites page
    const std::optional<SettingsFieldList> FavoriteTemplate;
    const std::optional<std::int32_t> MaximumFavorites;
    const std::optional<std::vector<ThemePreview>> ThemePreviews;
};

// The envelope of every response frame. The codec checks only the form;
// what each action requires of it is the client's business.
struct BackendResponse {
    BackendResponse(bool ok, NullableText error, std::shared_ptr<SettingsSnapshot> snapshot,
                    std::optional<std::vector<FontFamilyInfo>> fontCatalog,
                    std::optional<FontPreviewImage> fontPreview)
        : Ok(ok), Error(std::move(error)), Snapshot(std::move(snapshot)),
          FontCatalog(std::move(fontCatalog)), FontPreview(std::move(fontPreview)) {}

    bool Ok;
    NullableText Error;
    std::shared_ptr<SettingsSnapshot> Snapshot; // null when absent
    std::optional<std::vector<FontFamilyInfo>> FontCatalog;
    std::optional<FontPreviewImage> FontPreview;
};

} // namespace wexen::settings
