// Strict reading of response bodies. nlohmann::json parses the text (with a
// nesting limit added); the tree is then mapped onto the records member by
// member, refusing every member, kind or number that the records do not
// allow. Texts are moved out of the tree, not copied.

#include <limits>
#include <variant>

#include <nlohmann/json.hpp>

#include "settings/backend/backend_json.h"
#include "settings/backend/errors.h"

namespace wexen::settings {

namespace {

using Json = nlohmann::json;
using Object = Json::object_t;

constexpr int kMaximumDepth = 64;

// The library's tree builder with a nesting limit and the error kept as text.
class LimitedTreeBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit LimitedTreeBuilder(Json& root) : json_sax_dom_parser(root, false) {}

    bool start_object(std::size_t length) {
        return Deeper() && json_sax_dom_parser::start_object(length);
    }
    bool end_object() {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t length) {
        return Deeper() && json_sax_dom_parser::start_array(length);
    }
    bool end_array() {
        --depth_;
        return json_sax_dom_parser::end_array();
    }
    template <class Error>
    bool parse_error(std::size_t, const std::string&, const Error& error) {
        error_ = error.what();
        // "[json.exception.parse_error.101] parse error at ..." without the tag.
        if (auto tag = error_.find("] "); error_.starts_with("[json.exception") && tag != std::string::npos)
            error_.erase(0, tag + 2);
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    bool Deeper() {
        if (++depth_ <= kMaximumDepth) return true;
        error_ = "the nesting is deeper than " + std::to_string(kMaximumDepth) + " levels";
        return false;
    }

    int depth_ = 0;
    std::string error_;
};

// Maps the parsed tree onto the records; knows where it is for messages.
class RecordReader {
public:
    std::optional<BackendResponse> Response(Json& root) {
        if (root.is_null()) return std::nullopt;
        auto object = Members(root);
        bool ok = false;
        NullableText error;
        std::shared_ptr<SettingsSnapshot> snapshot;
        std::optional<std::vector<FontFamilyInfo>> catalog;
        std::optional<FontPreviewImage> preview;
        unsigned seen = 0;
        for (auto& [name, value] : *object) {
            Scope scope(*this, name);
            if (name == "ok") ok = Bool(value), seen |= 1;
            else if (name == "error") error = Text(value);
            else if (name == "snapshot") snapshot = Snapshot(value);
            else if (name == "font_catalog") catalog = RecordArray(value, &RecordReader::FontFamily);
            else if (name == "font_preview") preview = OptionalRecord(value, &RecordReader::PreviewImage);
            else UnknownMember();
        }
        Require(seen, {"ok"});
        return std::optional<BackendResponse>(std::in_place, ok, std::move(error), std::move(snapshot),
                                              std::move(catalog), std::move(preview));
    }

private:
    // One step of the member path: a member name or an array position.
    using Step = std::variant<std::string_view, std::size_t>;

    struct Scope {
        Scope(RecordReader& reader, Step step) : reader(reader) { reader.path_.push_back(step); }
        ~Scope() { reader.path_.pop_back(); }
        RecordReader& reader;
    };

    std::string Path() const {
        std::string path = "$";
        for (const auto& step : path_) {
            if (auto* name = std::get_if<std::string_view>(&step)) {
                path += '.';
                path += *name;
            } else {
                path += '[' + std::to_string(std::get<std::size_t>(step)) + ']';
            }
        }
        return path;
    }

    [[noreturn]] void Fail(const std::string& reason) const {
        throw JsonError("The settings backend sent an invalid response at " + Path() + ": " + reason + ".");
    }

    static const char* KindName(const Json& value) {
        switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        default: return "an unsupported value";
        }
    }

    [[noreturn]] void WrongKind(const Json& value, const char* expected) const {
        Fail(std::string("expected ") + expected + " but found " + KindName(value));
    }

    [[noreturn]] void UnknownMember() const { Fail("this member is not defined here"); }

    // Fails naming the first required member (in table order) that is missing.
    void Require(unsigned seen, std::initializer_list<const char*> required) const {
        unsigned bit = 1;
        for (const char* name : required) {
            if (!(seen & bit)) Fail(std::string("the required member \"") + name + "\" is missing");
            bit <<= 1;
        }
    }

    Object* Members(Json& value) {
        if (!value.is_object()) WrongKind(value, "an object");
        return value.get_ptr<Object*>();
    }

    // ---- values

    NullableText Text(Json& value) {
        if (value.is_null()) return std::nullopt;
        if (!value.is_string()) WrongKind(value, "a string or null");
        return std::move(*value.get_ptr<std::string*>());
    }

    bool Bool(const Json& value) {
        if (!value.is_boolean()) WrongKind(value, "true or false");
        return value.get<bool>();
    }

    double Double(const Json& value) {
        if (!value.is_number()) WrongKind(value, "a number");
        return value.get<double>(); // the parser refuses numbers beyond double range
    }

    template <class Int>
    Int Integer(const Json& value) {
        using Limits = std::numeric_limits<Int>;
        switch (value.type()) {
        case Json::value_t::number_integer: {
            const auto number = value.get<std::int64_t>();
            if (number < Limits::min() || number > Limits::max()) Fail("the integer is out of range");
            return static_cast<Int>(number);
        }
        case Json::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(Limits::max())) Fail("the integer is out of range");
            return static_cast<Int>(number);
        }
        case Json::value_t::number_float:
            Fail("expected an integer without fraction or exponent");
        default:
            WrongKind(value, "an integer");
        }
    }

    std::optional<std::int32_t> OptionalInt32(const Json& value) {
        if (value.is_null()) return std::nullopt;
        return Integer<std::int32_t>(value);
    }

    // ---- arrays

    // An array of `Element`s; the array itself may be null.
    template <class Element, class ReadElement>
    std::optional<std::vector<Element>> Array(Json& value, ReadElement read) {
        if (value.is_null()) return std::nullopt;
        if (!value.is_array()) WrongKind(value, "an array or null");
        auto& elements = *value.get_ptr<Json::array_t*>();
        std::vector<Element> result;
        result.reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            Scope scope(*this, i);
            result.push_back(read(elements[i]));
        }
        return result;
    }

    std::optional<TextArray> Texts(Json& value) {
        return Array<NullableText>(value, [this](Json& element) { return Text(element); });
    }

    std::optional<Int32Array> Int32s(Json& value) {
        return Array<std::int32_t>(value, [this](Json& element) { return Integer<std::int32_t>(element); });
    }

    // A record array's elements are never null: a null record would reach
    // the window as a hole in the form, so it is refused as malformed.
    template <class Record>
    std::optional<std::vector<Record>> RecordArray(Json& value, Record (RecordReader::*read)(Json&)) {
        return Array<Record>(value, [this, read](Json& element) {
            if (element.is_null()) Fail("null is not allowed as an element of this array");
            return (this->*read)(element);
        });
    }

    template <class Record>
    std::optional<Record> OptionalRecord(Json& value, Record (RecordReader::*read)(Json&)) {
        if (value.is_null()) return std::nullopt;
        return (this->*read)(value);
    }

    // ---- records

    std::shared_ptr<SettingsSnapshot> Snapshot(Json& value) {
        if (value.is_null()) return nullptr;
        auto object = Members(value);
        std::int32_t version = 0;
        NullableText path, document, pickerPath;
        std::optional<TextArray> sections;
        std::optional<SettingsFieldList> fields, favoriteTemplate;
        std::optional<SettingsFavoriteList> favorites;
        std::optional<std::int32_t> maximumFavorites;
        std::optional<std::vector<ThemePreview>> themes;
        unsigned seen = 0;
        for (auto& [name, member] : *object) {
            Scope scope(*this, name);
            if (name == "version") version = Integer<std::int32_t>(member), seen |= 1 << 0;
            else if (name == "path") path = Text(member), seen |= 1 << 1;
            else if (name == "sections") sections = Texts(member), seen |= 1 << 2;
            else if (name == "fields") fields = RecordArray(member, &RecordReader::Field), seen |= 1 << 3;
            else if (name == "document") document = Text(member), seen |= 1 << 4;
            else if (name == "picker_path") pickerPath = Text(member), seen |= 1 << 5;
            else if (name == "favorites") favorites = RecordArray(member, &RecordReader::Favorite);
            else if (name == "favorite_template") favoriteTemplate = RecordArray(member, &RecordReader::Field);
            else if (name == "maximum_favorites") maximumFavorites = OptionalInt32(member);
            else if (name == "theme_previews") themes = RecordArray(member, &RecordReader::Theme);
            else UnknownMember();
        }
        Require(seen, {"version", "path", "sections", "fields", "document", "picker_path"});
        return std::make_shared<SettingsSnapshot>(version, std::move(path), std::move(sections),
                                                  std::move(fields), std::move(document),
                                                  std::move(pickerPath), std::move(favorites),
                                                  std::move(favoriteTemplate), maximumFavorites,
                                                  std::move(themes));
    }

    std::shared_ptr<SettingsField> Field(Json& value) {
        auto object = Members(value);
        NullableText section, key, help, input;
        std::shared_ptr<SettingsKind> kind;
        std::optional<TextArray> items;
        std::optional<std::int32_t> maximumItems;
        std::optional<NumericRange> range;
        unsigned seen = 0;
        for (auto& [name, member] : *object) {
            Scope scope(*this, name);
            if (name == "section") section = Text(member), seen |= 1 << 0;
            else if (name == "key") key = Text(member), seen |= 1 << 1;
            else if (name == "kind") kind = Kind(member), seen |= 1 << 2;
            else if (name == "help") help = Text(member), seen |= 1 << 3;
            else if (name == "input") input = Text(member), seen |= 1 << 4;
            else if (name == "items") items = Texts(member);
            else if (name == "maximum_items") maximumItems = OptionalInt32(member);
            else if (name == "range") range = Range(member);
            else if (name == "id" || name == "state") continue; // computed on our side
            else UnknownMember();
        }
        Require(seen, {"section", "key", "kind", "help", "input"});
        return std::make_shared<SettingsField>(std::move(section), std::move(key), std::move(kind),
                                               std::move(help), std::move(input), std::move(items),
                                               maximumItems, std::move(range));
    }

    std::shared_ptr<SettingsKind> Kind(Json& value) {
        if (value.is_null()) return nullptr;
        auto object = Members(value);
        NullableText type;
        std::optional<TextArray> choices;
        unsigned seen = 0;
        for (auto& [name, member] : *object) {
            Scope scope(*this, name);
            if (name == "type") type = Text(member), seen |= 1;
            else if (name == "choices") choices = Texts(member);
            else UnknownMember();
        }
        Require(seen, {"type"});
        return std::make_shared<SettingsKind>(std::move(type), std::move(choices));
    }

    std::optional<NumericRange> Range(Json& value) {
        if (value.is_null()) return std::nullopt;
        auto object = Members(value);
        double minimum = 0, maximum = 0, step = 0;
        bool slider = false;
        unsigned seen = 0;
        for (auto& [name, member] : *object) {
            Scope scope(*this, name);
            if (name == "minimum") minimum = Double(member), seen |= 1 << 0;
            else if (name == "maximum") maximum = Double(member), seen |= 1 << 1;
            else if (name == "step") step = Double(member), seen |= 1 << 2;
            else if (name == "slider") slider = Bool(member), seen |= 1 << 3;
            else UnknownMember();
        }
        Require(seen, {"minimum", "maximum", "step", "slider"});
        return NumericRange(minimum, maximum, step, slider);
    }

    std::shared_ptr<SettingsFavorite> Favorite(Json& value) {
        auto object = Members(value);
        std::int64_t id = 0;
        std::optional<SettingsFieldList> fields;
        unsigned seen = 0;
        for (auto& [name, member] : *object) {
            Scope scope(*this, name);
            if (name == "id") id = Integer<std::int64_t>(member), seen |= 1 << 0;
            else if (name == "fields") fields = RecordArray(member, &RecordReader::Field), seen |= 1 << 1;
            else UnknownMember();
        }
        Require(seen, {"id", "fields"});
        return std::make_shared<SettingsFavorite>(id, std::move(fields));
    }

    ThemePreview Theme(Json& value) {
        auto object = Members(value);
        NullableText id, name, foreground, background, cursor;
        std::optional<TextArray> ansi;
        unsigned seen = 0;
        for (auto& [member, entry] : *object) {
            Scope scope(*this, member);
            if (member == "id") id = Text(entry), seen |= 1 << 0;
            else if (member == "name") name = Text(entry), seen |= 1 << 1;
            else if (member == "foreground") foreground = Text(entry), seen |= 1 << 2;
            else if (member == "background") background = Text(entry), seen |= 1 << 3;
            else if (member == "cursor") cursor = Text(entry), seen |= 1 << 4;
            else if (member == "ansi") ansi = Texts(entry), seen |= 1 << 5;
            else UnknownMember();
        }
        Require(seen, {"id", "name", "foreground", "background", "cursor", "ansi"});
        return ThemePreview(std::move(id), std::move(name), std::move(foreground), std::move(background),
                            std::move(cursor), std::move(ansi));
    }

    FontFamilyInfo FontFamily(Json& value) {
        auto object = Members(value);
        NullableText family, label;
        std::optional<Int32Array> weights;
        bool bundled = false;
        unsigned seen = 0;
        for (auto& [name, member] : *object) {
            Scope scope(*this, name);
            if (name == "family") family = Text(member), seen |= 1 << 0;
            else if (name == "label") label = Text(member), seen |= 1 << 1;
            else if (name == "weights") weights = Int32s(member), seen |= 1 << 2;
            else if (name == "bundled") bundled = Bool(member), seen |= 1 << 3;
            else UnknownMember();
        }
        Require(seen, {"family", "label", "weights", "bundled"});
        return FontFamilyInfo(std::move(family), std::move(label), std::move(weights), bundled);
    }

    FontPreviewImage PreviewImage(Json& value) {
        auto object = Members(value);
        NullableText family, png;
        bool available = false, clipped = false;
        std::int32_t weight = 0, width = 0, height = 0;
        unsigned seen = 0;
        for (auto& [name, member] : *object) {
            Scope scope(*this, name);
            if (name == "family") family = Text(member), seen |= 1 << 0;
            else if (name == "available") available = Bool(member), seen |= 1 << 1;
            else if (name == "effective_weight") weight = Integer<std::int32_t>(member), seen |= 1 << 2;
            else if (name == "width") width = Integer<std::int32_t>(member), seen |= 1 << 3;
            else if (name == "height") height = Integer<std::int32_t>(member), seen |= 1 << 4;
            else if (name == "clipped") clipped = Bool(member), seen |= 1 << 5;
            else if (name == "png") png = Text(member), seen |= 1 << 6;
            else UnknownMember();
        }
        Require(seen, {"family", "available", "effective_weight", "width", "height", "clipped", "png"});
        return FontPreviewImage(std::move(family), available, weight, width, height, clipped, std::move(png));
    }

    std::vector<Step> path_;
};

JsonError NotJson(const std::string& reason) {
    return JsonError("The settings backend sent a response that is not valid JSON: " + reason + ".");
}

} // namespace

std::optional<BackendResponse> BackendJsonContext::DecodeResponse(std::string_view body) {
    if (body.starts_with("\xEF\xBB\xBF"))
        throw JsonError("The settings backend sent an invalid response: it begins with a byte-order mark.");
    // The parser takes a NUL byte for the end of its input, so what follows
    // would go unread; no JSON text holds one.
    if (auto nul = body.find('\0'); nul != std::string_view::npos)
        throw NotJson("unexpected NUL byte at offset " + std::to_string(nul));
    Json root;
    LimitedTreeBuilder builder(root);
    const bool parsed = Json::sax_parse(body.begin(), body.end(), &builder, nlohmann::json::input_format_t::json,
                                        /*strict=*/true, /*ignore_comments=*/false);
    if (!parsed || builder.is_errored())
        throw NotJson(builder.Error());
    return RecordReader().Response(root);
}

} // namespace wexen::settings
