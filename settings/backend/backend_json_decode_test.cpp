#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/backend/backend_json.h"
#include "settings/backend/errors.h"

namespace wexen::settings {
namespace {

using Json = BackendJsonContext;
using testing::HasSubstr;

// A snapshot with only its required members; `extra` is spliced in.
std::string Snapshot(const std::string& extra = "") {
    return R"({"ok":true,"snapshot":{"version":6,"path":"/p","sections":["a"],"fields":[],)"
           R"("document":"terminal","picker_path":"/q")" +
           extra + "}}";
}

// A snapshot whose one field carries `fieldExtra` after its required members.
std::string WithField(const std::string& fieldExtra) {
    return Snapshot(R"(,"favorite_template":[{"section":"s","key":"k","kind":{"type":"text"},)"
                    R"("help":"h","input":"i")" +
                    fieldExtra + "}]");
}

std::string Nested(int depth) {
    return R"({"ok":true,"error":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

struct DecodeCase {
    const char* name;
    std::string body;
    bool accepted;
    const char* messagePart = ""; // for a refusal: what the message must name
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class DecodeTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, AcceptsOrRefuses) {
    const auto& c = GetParam();
    if (c.accepted) {
        EXPECT_NO_THROW(Json::DecodeResponse(c.body));
        return;
    }
    try {
        Json::DecodeResponse(c.body);
        ADD_FAILURE() << "accepted: " << c.body;
    } catch (const JsonError& error) {
        EXPECT_THAT(error.Message(), HasSubstr(c.messagePart));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codec, DecodeTable,
    testing::Values(
        DecodeCase{"OkOnly", R"({"ok":true})", true},
        DecodeCase{"WhitespaceAround", " \r\n\t{ \"ok\" : false , \"error\" : \"x\" }\n ", true},
        DecodeCase{"AllNullables", R"({"ok":true,"error":null,"snapshot":null,"font_catalog":null,"font_preview":null})", true},
        DecodeCase{"RequiredSnapshotMembersNull",
                   R"({"ok":true,"snapshot":{"version":6,"path":null,"sections":null,"fields":null,)"
                   R"("document":null,"picker_path":null,"favorites":null,"favorite_template":null,)"
                   R"("maximum_favorites":null,"theme_previews":null}})",
                   true},
        DecodeCase{"FieldIdAndStateSkipped", WithField(R"(,"id":"s.k","state":{"x":[1]})"), true},
        DecodeCase{"FieldNullables", WithField(R"(,"items":null,"maximum_items":null,"range":null)"), true},
        DecodeCase{"FieldNullKind", R"({"ok":true,"snapshot":{"version":6,"path":"/p","sections":[],"fields":)"
                                    R"([{"section":null,"key":null,"kind":null,"help":null,"input":null}],)"
                                    R"("document":"terminal","picker_path":null}})",
                   true},
        DecodeCase{"MembersInAnyOrder",
                   R"({"snapshot":{"picker_path":"","document":"","fields":[],"sections":[],"path":"","version":6},"ok":true})",
                   true},
        DecodeCase{"Depth64", Nested(64), false, "expected a string or null"},
        DecodeCase{"NullElementInTextArray", Snapshot().replace(Snapshot().find("[\"a\"]"), 5, "[null]"), true},

        DecodeCase{"Empty", "", false, "not valid JSON"},
        DecodeCase{"ByteOrderMark", "\xEF\xBB\xBF{\"ok\":true}", false, "byte-order mark"},
        DecodeCase{"SecondValue", R"({"ok":true} {"ok":true})", false, "not valid JSON"},
        DecodeCase{"TrailingText", R"({"ok":true}x)", false, "not valid JSON"},
        // The parser would stop at a NUL byte and take the value before it.
        DecodeCase{"NulThenText", std::string("{\"ok\":true}\0x", 13), false,
                   "not valid JSON: unexpected NUL byte at offset 11"},
        DecodeCase{"NulAtTheEnd", std::string("{\"ok\":true}\0", 12), false, "not valid JSON"},
        DecodeCase{"NulInText", std::string("{\"ok\":false,\"error\":\"a\0b\"}", 26), false, "not valid JSON"},
        DecodeCase{"BlockComment", R"({"ok":true /* c */})", false, "not valid JSON"},
        DecodeCase{"LineComment", "// c\n{\"ok\":true}", false, "not valid JSON"},
        DecodeCase{"TrailingCommaObject", R"({"ok":true,})", false, "not valid JSON"},
        DecodeCase{"TrailingCommaArray", Snapshot().replace(Snapshot().find("[\"a\"]"), 5, "[\"a\",]"), false,
                   "not valid JSON"},
        DecodeCase{"Unterminated", R"({"ok":true)", false, "not valid JSON"},
        DecodeCase{"IllFormedUtf8", "{\"ok\":true,\"error\":\"\xFF\"}", false, "not valid JSON"},
        DecodeCase{"NaNLiteral", R"({"ok":NaN})", false, "not valid JSON"},
        DecodeCase{"Depth65", Nested(65), false, "deeper than 64"},
        DecodeCase{"RootArray", "[]", false, "at $: expected an object"},
        DecodeCase{"MissingOk", "{}", false, "\"ok\" is missing"},
        DecodeCase{"OkInOtherCase", R"({"Ok":true})", false, "at $.Ok: this member is not defined"},
        DecodeCase{"OkNull", R"({"ok":null})", false, "at $.ok: expected true or false"},
        DecodeCase{"OkNumber", R"({"ok":1})", false, "at $.ok"},
        DecodeCase{"OkString", R"({"ok":"true"})", false, "at $.ok"},
        DecodeCase{"UnknownResponseMember", R"({"ok":true,"extra":1})", false, "at $.extra"},
        DecodeCase{"ErrorNotText", R"({"ok":false,"error":5})", false, "at $.error: expected a string"},
        DecodeCase{"SnapshotNotObject", R"({"ok":true,"snapshot":[]})", false, "at $.snapshot: expected an object"},
        DecodeCase{"MissingPickerPath", Snapshot().replace(Snapshot().find(R"(,"picker_path":"/q")"), 19, ""),
                   false, "at $.snapshot: the required member \"picker_path\" is missing"},
        DecodeCase{"VersionQuoted", Snapshot().replace(Snapshot().find("6"), 1, "\"6\""), false,
                   "at $.snapshot.version"},
        DecodeCase{"VersionFraction", Snapshot().replace(Snapshot().find("6"), 1, "6.0"), false,
                   "at $.snapshot.version: expected an integer without fraction"},
        DecodeCase{"VersionExponent", Snapshot().replace(Snapshot().find("6"), 1, "6e0"), false,
                   "at $.snapshot.version"},
        DecodeCase{"VersionTooLarge", Snapshot().replace(Snapshot().find("6"), 1, "2147483648"), false,
                   "at $.snapshot.version: the integer is out of range"},
        DecodeCase{"VersionNull", Snapshot().replace(Snapshot().find("6"), 1, "null"), false,
                   "at $.snapshot.version"},
        DecodeCase{"FieldsNotArray", Snapshot().replace(Snapshot().find("[]"), 2, "{}"), false,
                   "at $.snapshot.fields: expected an array"},
        DecodeCase{"NullField", Snapshot().replace(Snapshot().find("[]"), 2, "[null]"), false,
                   "at $.snapshot.fields[0]: null is not allowed"},
        DecodeCase{"NullFavorite", Snapshot(R"(,"favorites":[null])"), false, "at $.snapshot.favorites[0]"},
        DecodeCase{"NullTemplateField", Snapshot(R"(,"favorite_template":[null])"), false,
                   "at $.snapshot.favorite_template[0]"},
        DecodeCase{"NullThemePreview", Snapshot(R"(,"theme_previews":[null])"), false,
                   "at $.snapshot.theme_previews[0]"},
        DecodeCase{"NullCatalogEntry", R"({"ok":true,"font_catalog":[null]})", false, "at $.font_catalog[0]"},
        DecodeCase{"FieldMissingKey", WithField("").replace(WithField("").find(R"("key":"k",)"), 10, ""), false,
                   "at $.snapshot.favorite_template[0]: the required member \"key\" is missing"},
        DecodeCase{"FieldUnknownMember", WithField(R"(,"Input":"x")"), false,
                   "at $.snapshot.favorite_template[0].Input"},
        DecodeCase{"KindUnknownMember", WithField("").replace(WithField("").find(R"("text")"), 6, R"("text","id":1)"),
                   false, "at $.snapshot.favorite_template[0].kind.id"},
        DecodeCase{"MaximumItemsFraction", WithField(R"(,"maximum_items":1.5)"), false,
                   "at $.snapshot.favorite_template[0].maximum_items"},
        DecodeCase{"RangeExtraMember",
                   WithField(R"(,"range":{"minimum":0,"maximum":1,"step":0.5,"slider":true,"x":0})"), false,
                   "at $.snapshot.favorite_template[0].range.x"},
        DecodeCase{"RangeMinimumNull", WithField(R"(,"range":{"minimum":null,"maximum":1,"step":1,"slider":true})"),
                   false, "range.minimum"},
        DecodeCase{"RangeMinimumQuoted", WithField(R"(,"range":{"minimum":"0","maximum":1,"step":1,"slider":true})"),
                   false, "range.minimum: expected a number"},
        DecodeCase{"RangeOverflow", WithField(R"(,"range":{"minimum":1e400,"maximum":1,"step":1,"slider":true})"),
                   false, "number overflow"},
        DecodeCase{"RangeMissingSlider", WithField(R"(,"range":{"minimum":0,"maximum":1,"step":1})"), false,
                   "\"slider\" is missing"},
        DecodeCase{"SliderAsNumber", WithField(R"(,"range":{"minimum":0,"maximum":1,"step":1,"slider":1})"),
                   false, "range.slider"},
        DecodeCase{"ThemeExtraMember",
                   Snapshot(R"(,"theme_previews":[{"id":"t","name":"T","foreground":"#000000",)"
                            R"("background":"#FFFFFF","cursor":null,"ansi":[],"extra":true}])"),
                   false, "at $.snapshot.theme_previews[0].extra"},
        DecodeCase{"FavoriteIdTooLarge", Snapshot(R"(,"favorites":[{"id":9223372036854775808,"fields":[]}])"), false,
                   "at $.snapshot.favorites[0].id: the integer is out of range"},
        DecodeCase{"FavoriteIdFraction", Snapshot(R"(,"favorites":[{"id":1.0,"fields":[]}])"), false,
                   "favorites[0].id"},
        DecodeCase{"FavoriteMissingFields", Snapshot(R"(,"favorites":[{"id":1}])"), false, "\"fields\" is missing"},
        DecodeCase{"WeightNull", R"({"ok":true,"font_catalog":[{"family":"a","label":"A","weights":[400,null],"bundled":false}]})",
                   false, "at $.font_catalog[0].weights[1]"},
        DecodeCase{"WeightFraction", R"({"ok":true,"font_catalog":[{"family":"a","label":"A","weights":[400.5],"bundled":false}]})",
                   false, "weights[0]"},
        DecodeCase{"PreviewMissingPng",
                   R"({"ok":true,"font_preview":{"family":"a","available":true,"effective_weight":400,)"
                   R"("width":1,"height":1,"clipped":false}})",
                   false, "at $.font_preview: the required member \"png\" is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeResponse, NullBodyIsNoResponse) {
    EXPECT_FALSE(Json::DecodeResponse("null").has_value());
    EXPECT_FALSE(Json::DecodeResponse(" null \n").has_value());
}

TEST(DecodeResponse, OkAloneLeavesEverythingElseAbsent) {
    auto response = Json::DecodeResponse(R"({"ok":true})");
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->Ok);
    EXPECT_FALSE(response->Error);
    EXPECT_FALSE(response->Snapshot);
    EXPECT_FALSE(response->FontCatalog);
    EXPECT_FALSE(response->FontPreview);
}

TEST(DecodeResponse, LastOccurrenceOfAMemberCounts) {
    auto response = Json::DecodeResponse(R"({"ok":false,"error":"a","ok":true,"error":null})");
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->Ok);
    EXPECT_FALSE(response->Error);
}

TEST(DecodeResponse, ReadsAWholeSnapshot) {
    const std::string body = R"({"ok":true,"snapshot":{
        "version":6,"path":"C:\\w\\wexen.toml","sections":["terminal",null],
        "fields":[{"section":"terminal","key":"font_size","kind":{"type":"number"},"help":"Size \u00e9\ud83d\ude00",
                   "input":"14","maximum_items":3,
                   "range":{"minimum":-1.5,"maximum":1e3,"step":1,"slider":true}},
                  {"section":"shell","key":"args","kind":{"type":"arguments","choices":["a",null]},
                   "help":null,"input":"","items":["-l"]}],
        "document":"terminal","picker_path":"/p/picker.wexen.toml",
        "favorites":[{"id":9223372036854775807,"fields":[]},{"id":-9223372036854775808,"fields":null}],
        "favorite_template":[],
        "maximum_favorites":64,
        "theme_previews":[{"id":"dark","name":"Dark","foreground":"#FFFFFF","background":"#000000",
                           "cursor":"#00FF00","ansi":["#000000"]}]}})";
    auto response = Json::DecodeResponse(body);
    ASSERT_TRUE(response && response->Snapshot);
    const SettingsSnapshot& s = *response->Snapshot;
    EXPECT_EQ(s.Version, 6);
    EXPECT_EQ(s.Path, "C:\\w\\wexen.toml");
    EXPECT_EQ(s.Sections, (TextArray{"terminal", std::nullopt}));
    ASSERT_TRUE(s.Fields && s.Fields->size() == 2);

    const SettingsField& size = *(*s.Fields)[0];
    EXPECT_EQ(size.Id(), "terminal.font_size");
    EXPECT_EQ(size.Kind->Type, "number");
    EXPECT_FALSE(size.Kind->Choices);
    EXPECT_EQ(size.Help, "Size \xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(size.Input, "14");
    EXPECT_FALSE(size.Items);
    EXPECT_EQ(size.MaximumItems, 3);
    ASSERT_TRUE(size.Range);
    EXPECT_EQ(size.Range->Minimum, -1.5);
    EXPECT_EQ(size.Range->Maximum, 1000);
    EXPECT_EQ(size.Range->Step, 1);
    EXPECT_TRUE(size.Range->Slider);

    const SettingsField& args = *(*s.Fields)[1];
    EXPECT_EQ(args.Kind->Choices, (TextArray{"a", std::nullopt}));
    EXPECT_FALSE(args.Help);
    EXPECT_EQ(args.Items, TextArray{"-l"});
    EXPECT_FALSE(args.MaximumItems);
    EXPECT_FALSE(args.Range);

    EXPECT_EQ(s.Document, "terminal");
    EXPECT_EQ(s.PickerPath, "/p/picker.wexen.toml");
    ASSERT_TRUE(s.Favorites && s.Favorites->size() == 2);
    EXPECT_EQ((*s.Favorites)[0]->Id, 9223372036854775807);
    EXPECT_EQ((*s.Favorites)[0]->Fields->size(), 0u);
    EXPECT_EQ((*s.Favorites)[1]->Id, -9223372036854775807 - 1);
    EXPECT_FALSE((*s.Favorites)[1]->Fields);
    ASSERT_TRUE(s.FavoriteTemplate);
    EXPECT_TRUE(s.FavoriteTemplate->empty());
    EXPECT_EQ(s.MaximumFavorites, 64);
    ASSERT_TRUE(s.ThemePreviews && s.ThemePreviews->size() == 1);
    const ThemePreview& theme = (*s.ThemePreviews)[0];
    EXPECT_EQ(theme.Id, "dark");
    EXPECT_EQ(theme.Name, "Dark");
    EXPECT_EQ(theme.Foreground, "#FFFFFF");
    EXPECT_EQ(theme.Background, "#000000");
    EXPECT_EQ(theme.Cursor, "#00FF00");
    EXPECT_EQ(theme.Ansi, TextArray{"#000000"});
}

TEST(DecodeResponse, MissingOptionalSnapshotMembersAreAbsent) {
    auto response = Json::DecodeResponse(Snapshot());
    ASSERT_TRUE(response && response->Snapshot);
    EXPECT_FALSE(response->Snapshot->Favorites);
    EXPECT_FALSE(response->Snapshot->FavoriteTemplate);
    EXPECT_FALSE(response->Snapshot->MaximumFavorites);
    EXPECT_FALSE(response->Snapshot->ThemePreviews);
}

TEST(DecodeResponse, ReadsCatalogAndPreview) {
    auto response = Json::DecodeResponse(
        R"j({"ok":true,"font_catalog":[{"family":"Mono","label":"Mono (bundled)","weights":[400,700],"bundled":true},)j"
        R"({"family":null,"label":null,"weights":null,"bundled":false}],)"
        R"("font_preview":{"family":"Mono","available":false,"effective_weight":400,"width":320,"height":-0,)"
        R"("clipped":true,"png":"iVBORw0KGgo="}})");
    ASSERT_TRUE(response && response->FontCatalog && response->FontPreview);
    const auto& catalog = *response->FontCatalog;
    ASSERT_EQ(catalog.size(), 2u);
    EXPECT_EQ(catalog[0].Family, "Mono");
    EXPECT_EQ(catalog[0].Label, "Mono (bundled)");
    EXPECT_EQ(catalog[0].Weights, (Int32Array{400, 700}));
    EXPECT_TRUE(catalog[0].Bundled);
    EXPECT_FALSE(catalog[1].Family);
    EXPECT_FALSE(catalog[1].Weights);
    const FontPreviewImage& image = *response->FontPreview;
    EXPECT_EQ(image.Family, "Mono");
    EXPECT_FALSE(image.Available);
    EXPECT_EQ(image.EffectiveWeight, 400);
    EXPECT_EQ(image.Width, 320);
    EXPECT_EQ(image.Height, 0);
    EXPECT_TRUE(image.Clipped);
    EXPECT_EQ(image.Png, "iVBORw0KGgo=");
}

} // namespace
} // namespace wexen::settings
