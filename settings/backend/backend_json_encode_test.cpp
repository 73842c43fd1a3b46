/*
 * Pins the encoder's output character by character, because the texts serve not only as request
 * bodies but also as states to compare and as cache keys, where any change of form counts as a
 * different value. A table pairs small encoding calls with their complete expected text. Separate
 * tests cover the float format, the refusal of numbers that are not finite, and a round trip that
 * sends an escaped text back through the decoder.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "settings/backend/backend_json.h"
#include "settings/backend/errors.h"
#include "settings/backend/json_writer.h"

namespace wexen::settings {
namespace {

using Json = BackendJsonContext;

// The three parameters are the preview's only floats, so a test can spoil one and keep the others
// valid. The third one is the scale and not the width, which is fixed at 800. Thumbnail, ansi and
// cursor keep their defaults.
FontPreviewInput Preview(float fontSize = 14, float lineHeight = 1.2f, float scale = 1.5f) {
    return FontPreviewInput("Mono", 400, fontSize, lineHeight, 800, scale, Int32Array{1, 2, 3},
                            Int32Array{250, 251, 252});
}

struct EncodeCase {
    const char* name;
    // A function and not a finished text, so the encoding runs inside its own test and an
    // exception fails that case alone, not the building of the table.
    std::function<std::string()> encode;
    std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EncodeCase& c, std::ostream* out) { *out << c.name; }

class EncodeTable : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTable, WritesExactBytes) {
    // Comparing the whole text also fixes the member order, the lack of spaces and which members
    // are left out.
    EXPECT_EQ(GetParam().encode(), GetParam().expected);
}

// Wraps the text in a list of one, so expected values carry the brackets too. It takes a
// std::string so that a text with an embedded zero byte can be passed with its length.
std::string Text(std::string text) {
    return Json::EncodeStringArray(TextArray{std::move(text)});
}

INSTANTIATE_TEST_SUITE_P(
    Codec, EncodeTable,
    testing::Values(
        EncodeCase{"ActionOnly", [] { return Json::EncodeRequest(BackendRequest("reload")); },
                   R"({"action":"reload"})"},
        EncodeCase{"AbsentActionIsNull", [] { return Json::EncodeRequest(BackendRequest(std::nullopt)); },
                   R"({"action":null})"},
        EncodeCase{"SaveTerminal",
                   [] {
                       // The first field has no items and the second has a list with an absent
                       // text, so the member is left out once and holds a null once.
                       return Json::EncodeRequest(BackendRequest(
                           "save", std::vector{FieldInput("terminal", "font_size", "14"),
                                               FieldInput("shell", "args", "", TextArray{"-l", std::nullopt})}));
                   },
                   R"({"action":"save","fields":[{"section":"terminal","key":"font_size","input":"14"},)"
                   R"({"section":"shell","key":"args","input":"","items":["-l",null]}]})"},
        EncodeCase{"SaveFavorites",
                   [] {
                       // With the fields absent, "favorites" follows the action directly. The
                       // second favorite shows that its own missing list is written as null and
                       // not left out.
                       return Json::EncodeRequest(BackendRequest(
                           "save", std::nullopt,
                           std::vector{FavoriteInput(9223372036854775807, std::vector{FieldInput("favorite", "name", "a")}),
                                       FavoriteInput(-5, std::nullopt)}));
                   },
                   R"({"action":"save","favorites":[{"id":9223372036854775807,"fields":)"
                   R"([{"section":"favorite","key":"name","input":"a"}]},{"id":-5,"fields":null}]})"},
        EncodeCase{"EmptyListsStay",
                   [] { return Json::EncodeRequest(BackendRequest("save", std::vector<FieldInput>{},
                                                                  std::vector<FavoriteInput>{})); },
                   R"({"action":"save","fields":[],"favorites":[]})"},
        EncodeCase{"FieldWithoutItems", [] { return Json::EncodeFieldInput(FieldInput("a", "b", "c")); },
                   R"({"section":"a","key":"b","input":"c"})"},
        EncodeCase{"FieldWithEmptyItems",
                   [] { return Json::EncodeFieldInput(FieldInput("a", "b", "c", TextArray{})); },
                   R"({"section":"a","key":"b","input":"c","items":[]})"},
        EncodeCase{"FieldAbsentTexts",
                   [] { return Json::EncodeFieldInput(FieldInput(std::nullopt, std::nullopt, std::nullopt)); },
                   R"({"section":null,"key":null,"input":null})"},
        EncodeCase{"PreviewNineMembers",
                   [] { return Json::EncodeFontPreviewInput(Preview()); },
                   R"({"family":"Mono","weight":400,"font_size":14,"line_height":1.2,"width":800,)"
                   R"("scale":1.5,"foreground":[1,2,3],"background":[250,251,252],"thumbnail":false})"},
        EncodeCase{"PreviewAllMembers",
                   [] {
                       // Sets every member and uses unusual values: the width of -1 and the empty
                       // inner color list are written as they are, without a range or length
                       // check.
                       return Json::EncodeFontPreviewInput(FontPreviewInput(
                           std::nullopt, 700, 0.1f, 1e-7f, -1, 3.4e38f, std::nullopt, std::nullopt, true,
                           std::vector<Int32Array>{{0, 0, 0}, {}}, Int32Array{9, 8, 7}));
                   },
                   R"({"family":null,"weight":700,"font_size":0.1,"line_height":1E-07,"width":-1,)"
                   R"("scale":3.4E+38,"foreground":null,"background":null,"thumbnail":true,)"
                   R"("ansi":[[0,0,0],[]],"cursor":[9,8,7]})"},
        EncodeCase{"PreviewInRequest",
                   [] { return Json::EncodeRequest(BackendRequest("font-preview", std::nullopt, std::nullopt,
                                                                  Preview(13))); },
                   R"({"action":"font-preview","preview":{"family":"Mono","weight":400,"font_size":13,)"
                   R"("line_height":1.2,"width":800,"scale":1.5,"foreground":[1,2,3],)"
                   R"("background":[250,251,252],"thumbnail":false}})"},
        EncodeCase{"FavoritesPageState",
                   [] { return Json::EncodeFavoriteInputArray(std::vector{FavoriteInput(1, std::vector<FieldInput>{})}); },
                   R"([{"id":1,"fields":[]}])"},
        EncodeCase{"NoFavorites", [] { return Json::EncodeFavoriteInputArray({}); }, "[]"},
        EncodeCase{"Platforms",
                   [] { return Json::EncodeStringArray(TextArray{"windows", std::nullopt, "linux"}); },
                   R"(["windows",null,"linux"])"},
        // Escaping: every character that the form escapes, one by one.
        EncodeCase{"PrintableAsciiAsIs", [] { return Text("az AZ09 ~!#$%()*,-./:;=?@[]^_{|}"); },
                   R"(["az AZ09 ~!#$%()*,-./:;=?@[]^_{|}"])"},
        EncodeCase{"QuotationMark", [] { return Text("\""); }, R"(["\u0022"])"},
        EncodeCase{"Ampersand", [] { return Text("&"); }, R"(["\u0026"])"},
        EncodeCase{"Apostrophe", [] { return Text("'"); }, R"(["\u0027"])"},
        EncodeCase{"Plus", [] { return Text("+"); }, R"(["\u002B"])"},
        EncodeCase{"LessAndGreater", [] { return Text("<>"); }, R"(["\u003C\u003E"])"},
        EncodeCase{"GraveAccent", [] { return Text("`"); }, R"(["\u0060"])"},
        EncodeCase{"Backslash", [] { return Text("\\"); }, R"(["\\"])"},
        EncodeCase{"ShortControls", [] { return Text("\b\t\n\f\r"); }, R"(["\b\t\n\f\r"])"},
        EncodeCase{"OtherControls", [] { return Text(std::string("\0\x01\x1F\x7F", 4)); },
                   R"(["\u0000\u0001\u001F\u007F"])"},
        EncodeCase{"NonAscii", [] { return Text("\xC3\xA9\xE2\x80\xA8\xEF\xBF\xBF"); },
                   R"(["\u00E9\u2028\uFFFF"])"},
        EncodeCase{"OutsideBasicPlane", [] { return Text("\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"); },
                   R"(["\uD83D\uDE00\uDBFF\uDFFF"])"},
        EncodeCase{"IllFormedUtf8", [] { return Text("a\xFF" "b\xC3"); }, R"(["a\uFFFDb\uFFFD"])"},
        EncodeCase{"EncodedSurrogate", [] { return Text("\xED\xA0\x80"); }, R"(["\uFFFD\uFFFD\uFFFD"])"},
        EncodeCase{"Mixed", [] { return Text("Say \"hi\"\n\xC3\xA9 <1+1>"); },
                   R"(["Say \u0022hi\u0022\n\u00E9 \u003C1\u002B1\u003E"])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FloatText, ShortestSinglePrecisionInGeneralNotation) {
    // The exponent has a sign and at least two digits. 1E+07 takes that form, but 16777216 needs
    // all its eight digits and stays plain; on the small side 0.0001 is plain and 0.00001 is not.
    // The smallest positive float is about 1.4E-45, yet "1E-45" is enough because it still reads
    // back to the same value. Negative zero keeps its sign.
    const std::pair<float, const char*> cases[] = {
        {14.0f, "14"},         {1.2f, "1.2"},          {0.1f, "0.1"},       {1e-7f, "1E-07"},
        {3.4e38f, "3.4E+38"},  {0.0f, "0"},            {-0.0f, "-0"},       {-60.0f, "-60"},
        {1e7f, "1E+07"},       {1234567.0f, "1234567"}, {16777216.0f, "16777216"},
        {123456.7f, "123456.7"}, {0.0001f, "0.0001"},  {0.00001f, "1E-05"}, {0.00012f, "0.00012"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {1.5e-10f, "1.5E-10"}, {-2.5f, "-2.5"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(FormatFloat(value), text) << text;
}

TEST(FloatText, EveryTextReadsBackToTheSameValue) {
    // Includes quotients without a short decimal form and the smallest normal float, where cutting
    // one digit too many would give a neighboring value.
    for (float value : {0.3f, 1.0f / 3, 2.0f / 3e20f, 7e-30f, 65504.0f, 1.17549435e-38f}) {
        const std::string text = FormatFloat(value);
        // Reads straight to single precision, since a detour through double could round twice. The
        // comparison is exact on purpose.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
}

TEST(FloatText, NonFiniteNumbersCannotBeWritten) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each bad value goes in turn into the font size, the line height and the scale, so a check
    // missing on one of them shows up. The last call proves that a preview nested in a request is
    // refused as well.
    for (float bad : {nan, inf, -inf}) {
        EXPECT_THROW(Json::EncodeFontPreviewInput(Preview(bad)), ArgumentError);
        EXPECT_THROW(Json::EncodeFontPreviewInput(Preview(14, bad)), ArgumentError);
        EXPECT_THROW(Json::EncodeFontPreviewInput(Preview(14, 1, bad)), ArgumentError);
        EXPECT_THROW(Json::EncodeRequest(BackendRequest("font-preview", {}, {}, Preview(bad))), ArgumentError);
    }
}

TEST(EncodeDecode, EscapedTextsComeBackUnchanged) {
    // Mixes characters that the encoder escapes with text of two, three and four bytes. It must be
    // well-formed UTF-8, because broken bytes become U+FFFD and could not come back unchanged.
    const std::string text = "q\" lf\n \xC3\xA9 < + & ' ` \\ \x01 \xF0\x9F\x98\x80 \xE2\x80\xA8";
    const std::string array = Json::EncodeStringArray(TextArray{text});
    // Cuts off the brackets and keeps the quotation marks: ["a"] has five characters and leaves
    // the three of "a", a complete JSON string that can be spliced in as a value.
    const std::string quoted = array.substr(1, array.size() - 2);
    // The error member serves as the carrier because it hands a free text back as it was decoded.
    auto response = Json::DecodeResponse(R"({"ok":false,"error":)" + quoted + "}");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->Error, text);
}

} // namespace
} // namespace wexen::settings
