/*
 * Translates between the host's structures and the JSON text of its frames. On the way out, the
 * builders assemble ordered JSON values and the response functions wrap them with an "ok" flag and
 * turn them into text. On the way in, the request readers go through small checked accessors that
 * throw HostError for a missing or mistyped member. Optional parts are left out of responses when
 * unset, and in requests an absent optional member and a null one mean the same.
 */
#include "devhost/settings_host/wire_json.h"

#include <cmath>
#include <limits>

namespace wexen::devhost {
namespace {

std::string Dump(const WireJson& json) {
    // Texts from files and fonts are UTF-8 already; replace rather than fail on a stray byte.
    return json.dump(-1, ' ', true, WireJson::error_handler_t::replace);
}

// Items, maximum and range are added only when set, so a reader must test for the member rather
// than expect null.
WireJson FieldJson(const FieldState& field) {
    WireJson kind = {{"type", field.type}};
    if (field.choices) kind["choices"] = *field.choices;
    WireJson json = {{"section", field.section}, {"key", field.key}, {"kind", kind}, {"help", field.help},
                     {"input", field.input}};
    if (field.items) json["items"] = *field.items;
    if (field.maximumItems) json["maximum_items"] = *field.maximumItems;
    if (field.range)
        json["range"] = {{"minimum", field.range->minimum}, {"maximum", field.range->maximum},
                         {"step", field.range->step}, {"slider", field.range->slider}};
    return json;
}

WireJson FieldsJson(const std::vector<FieldState>& fields) {
    WireJson array = WireJson::array();
    for (const auto& field : fields) array.push_back(FieldJson(field));
    return array;
}

// Completes a sentence that starts with "The request", so callers pass a phrase beginning with a
// verb, such as "needs a number as the scale."
[[noreturn]] void Malformed(const std::string& what) { throw HostError("The request " + what); }

// Checks the type and presence first so that a bad request ends in HostError, not in the JSON
// library's own exception. A null value passes and is left to the caller. The reference points
// into the request, which must outlive it.
const nlohmann::json& Member(const nlohmann::json& object, const char* name, const std::string& where) {
    if (!object.is_object() || !object.contains(name)) Malformed("has no " + std::string(name) + " in " + where + ".");
    return object.at(name);
}

// The member must be present, but null is accepted and read as empty text.
std::string Text(const nlohmann::json& object, const char* name, const std::string& where) {
    const auto& value = Member(object, name, where);
    if (value.is_null()) return {};
    if (!value.is_string()) Malformed("has a " + std::string(name) + " in " + where + " that is not text.");
    return value.get<std::string>();
}

// Keeps "not given" apart from "empty": an absent or null member gives nothing, [] gives an empty
// list, and ["a", null] gives "a" and an empty text.
std::optional<std::vector<std::string>> OptionalTexts(const nlohmann::json& object, const char* name,
                                                      const std::string& where) {
    if (!object.contains(name) || object.at(name).is_null()) return std::nullopt;
    const auto& value = object.at(name);
    std::vector<std::string> texts;
    if (!value.is_array()) Malformed("has " + std::string(name) + " in " + where + " that are not a list.");
    for (const auto& item : value) {
        if (!item.is_string() && !item.is_null()) Malformed("has " + std::string(name) + " in " + where + " that are not text.");
        texts.push_back(item.is_null() ? std::string() : item.get<std::string>());
    }
    return texts;
}

SubmittedField ReadField(const nlohmann::json& json) {
    const std::string where = "a field";
    // Braced initializers run from left to right, so Text has already rejected a value that is not
    // an object before OptionalTexts looks into it.
    return {Text(json, "section", where), Text(json, "key", where), Text(json, "input", where),
            OptionalTexts(json, "items", where)};
}

std::vector<SubmittedField> ReadFields(const nlohmann::json& json, const std::string& where) {
    if (!json.is_array()) Malformed("has " + where + " that are not a list.");
    std::vector<SubmittedField> fields;
    for (const auto& field : json) fields.push_back(ReadField(field));
    return fields;
}

// Goes by how the number was written: 3 is accepted, while 3.0 is parsed as floating point and
// refused.
std::int64_t WholeNumber(const nlohmann::json& value, const std::string& what) {
    if (!value.is_number_integer()) Malformed("needs a whole number as " + what + ".");
    return value.get<std::int64_t>();
}

double Number(const nlohmann::json& value, const std::string& what) {
    if (!value.is_number()) Malformed("needs a number as " + what + ".");
    return value.get<double>();
}

float SingleNumber(const nlohmann::json& value, const std::string& what) {
    double number = Number(value, what);
    // The range is tested as a double, before narrowing. For example, 1e39 is a valid double but
    // exceeds the largest float, about 3.4e38.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        Malformed("needs a finite number as " + what + ".");
    return static_cast<float>(number);
}

// Accepts exactly three whole numbers: [255, 128, 0] passes, while [256, 0, 0], [12.5, 0, 0] and a
// list of four are refused.
Rgb ReadRgb(const nlohmann::json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 3) Malformed("needs three numbers as " + what + ".");
    Rgb rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto component = WholeNumber(value[i], what);
        if (component < 0 || component > 255) Malformed("needs " + what + " components from 0 to 255.");
        rgb[i] = static_cast<int>(component);
    }
    return rgb;
}

} // namespace

// Members come out in the order they are added here, because WireJson keeps insertion order.
WireJson SnapshotJson(const DocumentSnapshot& snapshot) {
    WireJson json = {{"version", DocumentSnapshot::kVersion}, {"path", snapshot.path},
                     {"sections", snapshot.sections},        {"fields", FieldsJson(snapshot.fields)},
                     {"document", snapshot.document},        {"picker_path", snapshot.pickerPath}};
    // An empty favorites list is still written as [], which differs from leaving the member out.
    if (snapshot.favorites) {
        WireJson favorites = WireJson::array();
        for (const auto& favorite : *snapshot.favorites)
            favorites.push_back({{"id", favorite.id}, {"fields", FieldsJson(favorite.fields)}});
        json["favorites"] = favorites;
    }
    if (snapshot.favoriteTemplate) json["favorite_template"] = FieldsJson(*snapshot.favoriteTemplate);
    if (snapshot.maximumFavorites) json["maximum_favorites"] = *snapshot.maximumFavorites;
    if (snapshot.themePreviews) {
        WireJson themes = WireJson::array();
        for (const auto& theme : *snapshot.themePreviews)
            themes.push_back({{"id", theme.id}, {"name", theme.name}, {"foreground", theme.foreground},
                              {"background", theme.background}, {"cursor", theme.cursor}, {"ansi", theme.ansi}});
        json["theme_previews"] = themes;
    }
    return json;
}

WireJson CatalogJson(const std::vector<FontFamily>& catalog) {
    WireJson array = WireJson::array();
    for (const auto& family : catalog)
        array.push_back({{"family", family.family}, {"label", family.label}, {"weights", family.weights},
                         {"bundled", family.bundled}});
    return array;
}

WireJson PreviewJson(const RenderedPreview& preview) {
    return {{"family", preview.family}, {"available", preview.available},
            {"effective_weight", preview.effectiveWeight}, {"width", preview.width},
            {"height", preview.height}, {"clipped", preview.clipped}, {"png", preview.png}};
}

std::string OkResponse() { return Dump(WireJson{{"ok", true}}); }

// The value is moved into place beside "ok", so the member name must not be "ok" itself or it
// would overwrite the flag.
std::string OkResponse(const char* member, WireJson value) {
    WireJson json = {{"ok", true}};
    json[member] = std::move(value);
    return Dump(json);
}

std::string ErrorResponse(const std::string& error) { return Dump(WireJson{{"ok", false}, {"error", error}}); }

// Fields and favorites are read independently; whichever is absent or null keeps the default of
// SaveRequest.
SaveRequest ReadSaveRequest(const nlohmann::json& request) {
    SaveRequest save;
    if (request.contains("fields") && !request.at("fields").is_null())
        save.fields = ReadFields(request.at("fields"), "fields");
    if (request.contains("favorites") && !request.at("favorites").is_null()) {
        const auto& favorites = request.at("favorites");
        if (!favorites.is_array()) Malformed("has favorites that are not a list.");
        // Set before the loop so that "favorites": [] arrives as an empty list rather than as no
        // list at all.
        save.favorites.emplace();
        for (const auto& favorite : favorites) {
            SubmittedFavorite submitted;
            submitted.id = WholeNumber(Member(favorite, "id", "a favorite"), "a favorite id");
            // The fields member is required in each favorite, but it may be null, which leaves the
            // submitted fields at their default.
            const auto& fields = Member(favorite, "fields", "a favorite");
            if (!fields.is_null()) submitted.fields = ReadFields(fields, "favorite fields");
            save.favorites->push_back(std::move(submitted));
        }
    }
    return save;
}

// Members are checked one after another and the first bad one ends the reading, so an error names
// a single problem. Only ansi and cursor may be left out.
PreviewRequest ReadPreviewRequest(const nlohmann::json& request) {
    if (!request.contains("preview") || !request.at("preview").is_object()) Malformed("has no preview parameters.");
    const auto& json = request.at("preview");
    const std::string where = "the preview";
    PreviewRequest preview;
    preview.family = Text(json, "family", where);
    auto weight = WholeNumber(Member(json, "weight", where), "the weight");
    // Checked while still 64 bits wide; after narrowing to a 32-bit int, 4294967696 would pass as
    // 400.
    if (weight < 1 || weight > 1000) Malformed("needs a weight from 1 to 1000.");
    preview.weight = static_cast<int>(weight);
    preview.fontSize = SingleNumber(Member(json, "font_size", where), "the font size");
    preview.lineHeight = SingleNumber(Member(json, "line_height", where), "the line height");
    auto width = WholeNumber(Member(json, "width", where), "the width");
    if (width < 1 || width > kMaximumPreviewWidth) Malformed("needs a width from 1 to 4000.");
    preview.width = static_cast<int>(width);
    preview.scale = SingleNumber(Member(json, "scale", where), "the scale");
    preview.foreground = ReadRgb(Member(json, "foreground", where), "the foreground");
    preview.background = ReadRgb(Member(json, "background", where), "the background");
    const auto& thumbnail = Member(json, "thumbnail", where);
    if (!thumbnail.is_boolean()) Malformed("needs true or false as thumbnail.");
    preview.thumbnail = thumbnail.get<bool>();
    if (json.contains("ansi") && !json.at("ansi").is_null()) {
        if (!json.at("ansi").is_array()) Malformed("needs a list of colors as the ANSI palette.");
        // Creates the list before reading colors, so an empty array counts as a given palette; a
        // single bad color rejects the whole request.
        preview.ansi.emplace();
        for (const auto& color : json.at("ansi")) preview.ansi->push_back(ReadRgb(color, "an ANSI color"));
    }
    if (json.contains("cursor") && !json.at("cursor").is_null()) preview.cursor = ReadRgb(json.at("cursor"), "the cursor");
    return preview;
}

} // namespace wexen::devhost
