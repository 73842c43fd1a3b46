/*
 * Turns requests and their parts into JSON text. Each public function hands its value to one
 * template, which creates a string and a writer and calls the Write overload for the value's type;
 * that overload calls others for nested values until plain text and numbers are reached. The
 * overloads only choose members and their order, leaving separators to the writer. An absent value
 * is either written as null or left out with its name, depending on the member, so the two must
 * not be swapped.
 */
#include "settings/backend/backend_json.h"

#include "settings/backend/json_writer.h"

namespace wexen::settings {

namespace {

// Member names in their written form, encoded once.
namespace name {
// Each constant already holds the quotes and the colon, so a new name must be spelled the same way
// and contain nothing that JSON would need escaped.
constexpr std::string_view Action = "\"action\":";
constexpr std::string_view Fields = "\"fields\":";
constexpr std::string_view Favorites = "\"favorites\":";
constexpr std::string_view Preview = "\"preview\":";
constexpr std::string_view Section = "\"section\":";
constexpr std::string_view Key = "\"key\":";
constexpr std::string_view Input = "\"input\":";
constexpr std::string_view Items = "\"items\":";
constexpr std::string_view Id = "\"id\":";
constexpr std::string_view Family = "\"family\":";
constexpr std::string_view Weight = "\"weight\":";
constexpr std::string_view FontSize = "\"font_size\":";
constexpr std::string_view LineHeight = "\"line_height\":";
constexpr std::string_view Width = "\"width\":";
constexpr std::string_view Scale = "\"scale\":";
constexpr std::string_view Foreground = "\"foreground\":";
constexpr std::string_view Background = "\"background\":";
constexpr std::string_view Thumbnail = "\"thumbnail\":";
constexpr std::string_view Ansi = "\"ansi\":";
constexpr std::string_view Cursor = "\"cursor\":";
} // namespace name

// Declared ahead so that the overloads can call one another in any order. The templates depend on
// it too: WriteOrNull uses overloads defined further down, and argument-dependent lookup would not
// find them inside an unnamed namespace.
void Write(JsonWriter& w, const NullableText& text);
void Write(JsonWriter& w, std::span<const NullableText> texts);
void Write(JsonWriter& w, std::span<const std::int32_t> numbers);
void Write(JsonWriter& w, const FieldInput& input);
void Write(JsonWriter& w, std::span<const FieldInput> inputs);
void Write(JsonWriter& w, const FavoriteInput& favorite);
void Write(JsonWriter& w, std::span<const FavoriteInput> favorites);
void Write(JsonWriter& w, const FontPreviewInput& preview);
void Write(JsonWriter& w, const BackendRequest& request);

void Write(JsonWriter& w, const NullableText& text) {
    if (text) w.Text(*text);
    else w.Null();
}

void Write(JsonWriter& w, std::span<const NullableText> texts) {
    // The brackets are written even for an empty list, giving [] and not null.
    w.BeginArray();
    for (const auto& text : texts) Write(w, text);
    w.EndArray();
}

void Write(JsonWriter& w, std::span<const std::int32_t> numbers) {
    w.BeginArray();
    for (auto n : numbers) w.Int(n);
    w.EndArray();
}

// An absent array written as null.
template <class T>
void WriteOrNull(JsonWriter& w, const std::optional<T>& value) {
    // Keeps absent and empty apart: no value gives null, an empty list gives [].
    if (value) Write(w, *value);
    else w.Null();
}

void Write(JsonWriter& w, const FieldInput& input) {
    w.BeginObject();
    w.Name(name::Section);
    Write(w, input.Section);
    w.Name(name::Key);
    Write(w, input.Key);
    w.Name(name::Input);
    Write(w, input.Input);
    // Unlike the three members above, which are written even when null, Items disappears with its
    // name when absent. An empty Items is still written, as [].
    if (input.Items) {
        w.Name(name::Items);
        Write(w, *input.Items);
    }
    w.EndObject();
}

void Write(JsonWriter& w, std::span<const FieldInput> inputs) {
    w.BeginArray();
    for (const auto& input : inputs) Write(w, input);
    w.EndArray();
}

void Write(JsonWriter& w, const FavoriteInput& favorite) {
    w.BeginObject();
    w.Name(name::Id);
    w.Int(favorite.Id);
    w.Name(name::Fields);
    // A favorite with Id 7 and no fields becomes {"id":7,"fields":null}; the name stays, so the
    // reader can tell this from an empty list.
    WriteOrNull(w, favorite.Fields);
    w.EndObject();
}

void Write(JsonWriter& w, std::span<const FavoriteInput> favorites) {
    w.BeginArray();
    for (const auto& favorite : favorites) Write(w, favorite);
    w.EndArray();
}

void Write(JsonWriter& w, const FontPreviewInput& preview) {
    w.BeginObject();
    w.Name(name::Family);
    Write(w, preview.Family);
    w.Name(name::Weight);
    w.Int(preview.Weight);
    w.Name(name::FontSize);
    w.Float(preview.FontSize);
    w.Name(name::LineHeight);
    w.Float(preview.LineHeight);
    w.Name(name::Width);
    w.Int(preview.Width);
    w.Name(name::Scale);
    w.Float(preview.Scale);
    w.Name(name::Foreground);
    // The two colours follow the null rule, while Ansi and Cursor below are left out when absent.
    WriteOrNull(w, preview.Foreground);
    w.Name(name::Background);
    WriteOrNull(w, preview.Background);
    w.Name(name::Thumbnail);
    w.Bool(preview.Thumbnail);
    if (preview.Ansi) {
        w.Name(name::Ansi);
        w.BeginArray();
        for (const auto& colour : *preview.Ansi) Write(w, colour);
        w.EndArray();
    }
    if (preview.Cursor) {
        w.Name(name::Cursor);
        Write(w, *preview.Cursor);
    }
    w.EndObject();
}

// Action is written in every request, as null when unset; the other parts appear only when set. A
// request with just the action "reload" becomes {"action":"reload"}.
void Write(JsonWriter& w, const BackendRequest& request) {
    w.BeginObject();
    w.Name(name::Action);
    Write(w, request.Action);
    if (request.Fields) {
        w.Name(name::Fields);
        Write(w, *request.Fields);
    }
    if (request.Favorites) {
        w.Name(name::Favorites);
        Write(w, *request.Favorites);
    }
    if (request.Preview) {
        w.Name(name::Preview);
        Write(w, *request.Preview);
    }
    w.EndObject();
}

template <class T>
std::string Encode(const T& value) {
    std::string out;
    // The writer appends to `out`, so the string must be declared first and outlive it. Both are
    // new for each call, and no state passes from one encoding to the next.
    JsonWriter writer(out);
    Write(writer, value);
    return out;
}

} // namespace

std::string BackendJsonContext::EncodeRequest(const BackendRequest& request) {
    return Encode(request);
}

std::string BackendJsonContext::EncodeFieldInput(const FieldInput& input) {
    return Encode(input);
}

std::string BackendJsonContext::EncodeFavoriteInputArray(std::span<const FavoriteInput> favorites) {
    // An empty span gives [], not an empty string.
    return Encode(favorites);
}

std::string BackendJsonContext::EncodeFontPreviewInput(const FontPreviewInput& preview) {
    return Encode(preview);
}

std::string BackendJsonContext::EncodeStringArray(std::span<const NullableText> texts) {
    // Null entries keep their place: "a" followed by a null gives ["a",null].
    return Encode(texts);
}

} // namespace wexen::settings
