#pragma once
// The settings editor's one JSON codec: request bodies out, response bodies
// in, and the compact texts that the editor compares or uses as keys.
//
// Output is our own exact form: compact, members in a fixed order, texts
// escaped conservatively (everything outside printable ASCII and the
// characters " & ' + < > ` \ as \uXXXX with upper-case hex UTF-16 units, with
// the short forms \b \t \n \f \r \\), floats as their shortest single-precision
// round-trip text. Equal values always give identical text.
//
// Input is read strictly: unknown members, missing required members, wrong
// kinds, fractions in integers, nesting deeper than 64, a byte-order mark and
// trailing data all fail with JsonError naming the member path.
//
// The context is stateless and safe to use from any thread.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/backend/records.h"

namespace wexen::settings {

class BackendJsonContext {
public:
    BackendJsonContext() = delete;

    // The UTF-8 body of a request frame. Throws ArgumentError for a float
    // that is not finite; nothing is produced then.
    static std::string EncodeRequest(const BackendRequest& request);

    // Decodes the UTF-8 body of a response frame. The literal null gives
    // std::nullopt. Throws JsonError for any body that breaks the rules.
    static std::optional<BackendResponse> DecodeResponse(std::string_view body);

    // The compact JSON of one field's save form (a field's state).
    static std::string EncodeFieldInput(const FieldInput& input);
    // The compact JSON of a favorites list (the favorites page's state).
    static std::string EncodeFavoriteInputArray(std::span<const FavoriteInput> favorites);
    // The compact JSON of preview parameters (the preview cache key).
    // Throws ArgumentError for a float that is not finite.
    static std::string EncodeFontPreviewInput(const FontPreviewInput& preview);
    // The compact JSON of a text array (a "platforms" field's input text).
    static std::string EncodeStringArray(std::span<const NullableText> texts);
};

} // namespace wexen::settings
