#include "picker/protocol.h"

#include "picker/socket.h"
#include "picker/utf8.h"

#include <array>
#include <nlohmann/json.hpp>

namespace wexen::picker {
namespace {

// The limit is spelled out in this text while the checks use MAX_PICKER_FRAME_BYTES, so the two
// have to be changed together.
constexpr std::string_view kFrameTooLarge = "picker frame exceeds 65536 bytes";

// A JSON string: quotation mark and reverse solidus escaped, the five short
// control escapes, other control characters as \u00xx in lower-case hex,
// everything else as its UTF-8 bytes.
void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            // char may be signed. Without the cast, the bytes of multi-byte UTF-8 characters, 0x80
            // and up, could count as negative and be escaped as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void append_member_name(std::string& out, std::string_view name, bool first = false) {
    // The comma goes before a member, not after it, so the last member needs no special care;
    // whoever writes the first member of an object passes first = true.
    if (!first)
        out += ',';
    append_json_string(out, name);
    out += ':';
}

// Leaves the object open: the caller adds its own members and the closing brace.
void append_version_and_type(std::string& out, std::uint16_t version, std::string_view type) {
    out += '{';
    append_member_name(out, "version", true);
    out += std::to_string(version);
    append_member_name(out, "type");
    append_json_string(out, type);
}

std::string_view exit_behavior_word(PaneExitBehavior behavior) {
    return behavior == PaneExitBehavior::Close ? "close" : "wait-for-key";
}

std::string_view preset_word(WaitForKeyPreset preset) {
    switch (preset) {
    case WaitForKeyPreset::Always: return "always";
    case WaitForKeyPreset::Failure: return "failure";
    case WaitForKeyPreset::Success: return "success";
    }
    // Reached only by a value outside the three presets above; without it such a value would run
    // off the end of the function.
    return "always";
}

// An empty list gives "[]", which is a different condition on the wire from leaving the member
// out.
std::string serialize_exit_codes(const std::vector<std::uint32_t>& codes) {
    std::string out = "[";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0)
            out += ',';
        out += std::to_string(codes[i]);
    }
    out += ']';
    return out;
}

// A command always carries "args", even when empty: {"kind":"command","program":"sh","args":[]}.
// The default shell has the kind alone.
std::string serialize_launch_target(const LaunchTarget& target) {
    std::string out = "{";
    append_member_name(out, "kind", true);
    if (std::holds_alternative<DefaultShellTarget>(target)) {
        append_json_string(out, "default-shell");
    } else {
        const auto& command = std::get<CommandTarget>(target);
        append_json_string(out, "command");
        append_member_name(out, "program");
        append_json_string(out, command.program);
        append_member_name(out, "args");
        out += '[';
        for (std::size_t i = 0; i < command.args.size(); ++i) {
            if (i > 0)
                out += ',';
            append_json_string(out, command.args[i]);
        }
        out += ']';
    }
    out += '}';
    return out;
}

std::string serialize_working_directory(const LaunchWorkingDirectory& directory) {
    std::string out = "{";
    append_member_name(out, "kind", true);
    if (std::holds_alternative<InheritWorkingDirectory>(directory)) {
        append_json_string(out, "inherit");
    } else {
        append_json_string(out, "path");
        // "path" is both the word for this kind and the name of the member that holds the
        // directory: {"kind":"path","path":"/tmp"}.
        append_member_name(out, "path");
        append_json_string(out, std::get<PathWorkingDirectory>(directory).path);
    }
    out += '}';
    return out;
}

std::string serialize_picker_info(const PickerInfo& info) {
    std::string out = "{";
    append_member_name(out, "name", true);
    append_json_string(out, info.name);
    append_member_name(out, "version");
    append_json_string(out, info.version);
    out += '}';
    return out;
}

// ---- lenient decoding ------------------------------------------------------

std::string describe_value(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    // The parser stores a negative integer as number_integer and any other as number_unsigned;
    // both read the same in a message.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_float: return "floating point `" + value.dump() + "`";
    // dump() adds the quotation marks and escapes, so none are added here.
    case nlohmann::json::value_t::string: return "string " + value.dump();
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    default: return "value";
    }
}

Error invalid_type(const nlohmann::json& value, std::string_view expected) {
    return Error("invalid type: " + describe_value(value) + ", expected " + std::string(expected));
}

// A member's value, by name or by position in the array form.
class Members {
public:
    // Holds a reference to the value and a view of the name, so both must outlive this object. The
    // decoders below build it as a local from their own argument.
    Members(const nlohmann::json& value, std::string_view message_name, std::size_t member_count)
        : value_(value), message_name_(message_name), member_count_(member_count) {}

    // Has to succeed before find is called. It ensures that the value is an object or an array and
    // that an array has exactly member_count_ elements; an object may have any number, since
    // missing members are noticed one at a time later.
    Result<> check_shape() const {
        if (value_.is_object())
            return {};
        if (value_.is_array()) {
            if (value_.size() != member_count_)
                return fail("invalid length " + std::to_string(value_.size()) + ", expected struct " +
                            std::string(message_name_) + " with " + std::to_string(member_count_) + " elements");
            return {};
        }
        return std::unexpected(invalid_type(value_, "struct " + std::string(message_name_)));
    }

    // Nothing when an object lacks the member.
    const nlohmann::json* find(std::string_view name, std::size_t position) const {
        // operator[] on a constant array does no range check. check_shape has fixed the length, so
        // a position below member_count_ is in range.
        if (value_.is_array())
            return &value_[position];
        auto it = value_.find(name);
        return it == value_.end() ? nullptr : &*it;
    }

private:
    const nlohmann::json& value_;
    std::string_view message_name_;
    std::size_t member_count_;
};

Error missing_field(std::string_view name) { return Error("missing field `" + std::string(name) + "`"); }

template <class T>
Result<T> unsigned_integer(const nlohmann::json& value, std::string_view expected) {
    // Type and range faults get different messages: -1 is an invalid value, "1" and 1.0 are
    // invalid types. The parser turns an integer too large for 64 bits into floating point, so
    // that too is reported as a wrong type.
    std::uint64_t number = 0;
    if (value.is_number_unsigned()) {
        number = value.get<std::uint64_t>();
    } else if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        number = static_cast<std::uint64_t>(value.get<std::int64_t>());
    } else if (value.is_number_integer()) {
        return fail("invalid value: integer `" + value.dump() + "`, expected " + std::string(expected));
    } else {
        return std::unexpected(invalid_type(value, expected));
    }
    // For std::uint16_t, 65535 passes and 65536 is refused before the cast could wrap it to 0. For
    // std::uint64_t the test is never true.
    if (number > std::numeric_limits<T>::max())
        return fail("invalid value: integer `" + value.dump() + "`, expected " + std::string(expected));
    return static_cast<T>(number);
}

Result<std::string> string_value(const nlohmann::json& value) {
    if (!value.is_string())
        return std::unexpected(invalid_type(value, "a string"));
    return value.get<std::string>();
}

Result<std::optional<std::string>> optional_string(const nlohmann::json* value) {
    // A missing member and an explicit null both mean no text. An empty string is different: it
    // comes back as a present value.
    if (value == nullptr || value->is_null())
        return std::nullopt;
    auto text = string_value(*value);
    if (!text)
        return std::unexpected(text.error());
    return std::optional<std::string>(std::move(*text));
}

// Decodes one member with `decode`; errors name the member.
template <class T, class Decode>
Result<T> required(const Members& members, std::string_view name, std::size_t position, Decode decode) {
    const nlohmann::json* value = members.find(name, position);
    // This message already holds the member's name, so it is returned as it is. Errors from decode
    // say nothing about the member and get the name below.
    if (value == nullptr)
        return std::unexpected(missing_field(name));
    Result<T> decoded = decode(*value);
    if (!decoded)
        return fail(std::string(name), decoded.error());
    return decoded;
}

template <class T>
Result<T> decoded_message(Result<T> message) {
    // Marks faults in a message's content. Errors from reading the frame or parsing its JSON do
    // not pass through here and keep their own text.
    if (!message)
        return fail("failed to decode picker message", message.error());
    return message;
}

} // namespace

// Strings are copied with whatever bytes they hold; the UTF-8 check is made in
// serialize_picker_message, the route taken by write_picker_frame.
std::string serialize_hello(const PickerHello& hello) {
    std::string out;
    out.reserve(128);
    append_version_and_type(out, hello.version, hello.type);
    append_member_name(out, "token");
    append_json_string(out, hello.token);
    append_member_name(out, "picker");
    out += serialize_picker_info(hello.picker);
    out += '}';
    return out;
}

std::string serialize_wait_for_key_on(const WaitForKeyCondition& condition) {
    // A preset becomes a quoted word such as "failure", a list of codes an array such as [1,130],
    // so the reader can tell them apart by JSON type.
    if (const auto* preset = std::get_if<WaitForKeyPreset>(&condition)) {
        std::string out;
        append_json_string(out, preset_word(*preset));
        return out;
    }
    return serialize_exit_codes(std::get<std::vector<std::uint32_t>>(condition));
}

std::string serialize_launch_request(const LaunchRequest& request) {
    std::string out;
    out.reserve(128);
    append_version_and_type(out, request.version, request.type);
    append_member_name(out, "request_id");
    out += std::to_string(request.request_id);
    append_member_name(out, "target");
    out += serialize_launch_target(request.target);
    append_member_name(out, "working_directory");
    out += serialize_working_directory(request.working_directory);
    append_member_name(out, "exit_behavior");
    append_json_string(out, exit_behavior_word(request.exit_behavior));
    // An unset condition leaves the member out altogether; it is not sent as null.
    if (request.wait_for_key_on) {
        append_member_name(out, "wait_for_key_on");
        out += serialize_wait_for_key_on(*request.wait_for_key_on);
    }
    out += '}';
    return out;
}

std::string serialize_cancel(const CancelRequest& cancel) {
    std::string out;
    append_version_and_type(out, cancel.version, cancel.type);
    out += '}';
    return out;
}

Result<std::string> serialize_picker_message(const PickerMessage& message) {
    std::string body = std::visit(
        [](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            // The final branch takes whatever the first two do not, so a new alternative in
            // PickerMessage needs a branch of its own here.
            if constexpr (std::is_same_v<M, PickerHello>)
                return serialize_hello(m);
            else if constexpr (std::is_same_v<M, LaunchRequest>)
                return serialize_launch_request(m);
            else
                return serialize_cancel(m);
        },
        message);
    // Every byte outside the strings is ASCII, so this checks the strings.
    if (!is_valid_utf8(body))
        return fail("failed to encode picker message", Error("string is not valid UTF-8"));
    return body;
}

Result<> write_frame_body(int fd, std::string_view body) {
    // Checked before the first write, so a refused body leaves nothing on the descriptor. A body
    // of exactly the limit is allowed.
    if (body.size() > MAX_PICKER_FRAME_BYTES)
        return fail(std::string(kFrameTooLarge));
    auto length = static_cast<std::uint32_t>(body.size());
    // Lowest byte first, whatever the machine's own byte order: a body of 300 bytes, 0x12C, is
    // announced as 2C 01 00 00.
    const char length_bytes[4] = {static_cast<char>(length & 0xFF), static_cast<char>((length >> 8) & 0xFF),
                                  static_cast<char>((length >> 16) & 0xFF), static_cast<char>((length >> 24) & 0xFF)};
    // Length and body go out in two separate calls, so no other writer may use the descriptor in
    // between, or the reader would take foreign bytes for the body.
    if (auto written = write_all(fd, std::string_view(length_bytes, 4)); !written)
        return written;
    return write_all(fd, body);
}

Result<> write_picker_frame(int fd, const PickerMessage& message) {
    auto body = serialize_picker_message(message);
    if (!body)
        return std::unexpected(body.error());
    return write_frame_body(fd, *body);
}

Result<nlohmann::json> parse_frame_body(std::string_view body) {
    constexpr std::string_view kNotJson = "picker frame is not valid JSON";
    // The parser would skip a byte-order mark silently; the frame holds JSON only.
    if (body.starts_with("\xEF\xBB\xBF"))
        return fail(std::string(kNotJson), Error("unexpected byte-order mark at the start of the frame"));
    // The parser takes a NUL byte for the end of its input, so what follows
    // would go unread; no JSON text holds one.
    if (auto nul = body.find('\0'); nul != std::string_view::npos)
        return fail(std::string(kNotJson), Error("unexpected NUL byte at offset " + std::to_string(nul)));
    try {
        return nlohmann::json::parse(body.begin(), body.end(), nullptr, true, false);
    } catch (const nlohmann::json::exception& error) {
        std::string_view text = error.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (text.starts_with('[')) {
            if (auto end = text.find("] "); end != std::string_view::npos)
                text.remove_prefix(end + 2);
        }
        return fail(std::string(kNotJson), Error(std::string(text)));
    }
}

Result<nlohmann::json> read_picker_frame(int fd) {
    std::array<char, 4> length_bytes{};
    // read_exact has to fill all four bytes before the length means anything.
    if (auto read = read_exact(fd, length_bytes.data(), length_bytes.size()); !read)
        return std::unexpected(read.error());
    std::uint32_t length = 0;
    // Starts with the highest byte: for 2C 01 00 00 the value goes 0, 0, 1, 0x12C, which is 300.
    // The cast to an unsigned byte prevents a byte of 0x80 or more from being sign-extended over
    // the higher bits.
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | static_cast<std::uint8_t>(length_bytes[static_cast<std::size_t>(i)]);
    // Checked before any memory for the body is taken.
    if (length > MAX_PICKER_FRAME_BYTES)
        return fail(std::string(kFrameTooLarge));
    std::string body(length, '\0');
    if (auto read = read_exact(fd, body.data(), length); !read)
        return std::unexpected(read.error());
    return parse_frame_body(body);
}

Result<PickerLaunchMode> deserialize_launch_mode(const nlohmann::json& value) {
    if (!value.is_string())
        return std::unexpected(invalid_type(value, "`normal` or `elevated`"));
    // get_ref avoids a copy and needs the value to be a string, which the test above has
    // established.
    const auto& word = value.get_ref<const std::string&>();
    if (word == "normal")
        return PickerLaunchMode::Normal;
    if (word == "elevated")
        return PickerLaunchMode::Elevated;
    return fail("unknown variant `" + word + "`, expected `normal` or `elevated`");
}

Result<Ready> deserialize_ready(const nlohmann::json& value) {
    // The count and the positions 0 to 2 below describe the array form, for example [1, "ready",
    // "normal"], and must be kept in step. Version and type are decoded but not compared with an
    // expected value; the caller receives both.
    Members members(value, "Ready", 3);
    if (auto shape = members.check_shape(); !shape)
        return std::unexpected(shape.error());
    // Members are decoded in position order and the first failure is returned, so a bad version
    // hides a bad type. The lambda supplies the type name for the message, which the one-argument
    // decode call has no room for.
    auto version = required<std::uint16_t>(members, "version", 0,
                                           [](const auto& v) { return unsigned_integer<std::uint16_t>(v, "u16"); });
    if (!version)
        return std::unexpected(version.error());
    auto type = required<std::string>(members, "type", 1, string_value);
    if (!type)
        return std::unexpected(type.error());
    auto mode = required<PickerLaunchMode>(members, "launch_mode", 2, deserialize_launch_mode);
    if (!mode)
        return std::unexpected(mode.error());
    return Ready{*version, std::move(*type), *mode};
}

Result<StatusMessage> deserialize_status_message(const nlohmann::json& value) {
    // All five members count in the array form, so absent optional ones must be given as null: [1,
    // "status", 7, null, null]. In the object form, reason and message may simply be left out.
    Members members(value, "StatusMessage", 5);
    if (auto shape = members.check_shape(); !shape)
        return std::unexpected(shape.error());
    StatusMessage status;
    auto version = required<std::uint16_t>(members, "version", 0,
                                           [](const auto& v) { return unsigned_integer<std::uint16_t>(v, "u16"); });
    if (!version)
        return std::unexpected(version.error());
    status.version = *version;
    auto type = required<std::string>(members, "type", 1, string_value);
    if (!type)
        return std::unexpected(type.error());
    status.type = std::move(*type);
    auto id = required<std::uint64_t>(members, "request_id", 2,
                                      [](const auto& v) { return unsigned_integer<std::uint64_t>(v, "u64"); });
    if (!id)
        return std::unexpected(id.error());
    status.request_id = *id;
    // Not read through required, which would refuse a missing member; for that reason the member's
    // name is attached to the error by hand.
    auto reason = optional_string(members.find("reason", 3));
    if (!reason)
        return fail("reason", reason.error());
    status.reason = std::move(*reason);
    auto message = optional_string(members.find("message", 4));
    if (!message)
        return fail("message", message.error());
    status.message = std::move(*message);
    return status;
}

Result<Ready> read_ready(int fd) {
    // The whole frame has been taken off the descriptor before decoding starts, so after a
    // decoding error the next read begins at the next frame.
    auto value = read_picker_frame(fd);
    if (!value)
        return std::unexpected(value.error());
    return decoded_message(deserialize_ready(*value));
}

// The caller has to know which message comes next: the decoder is fixed by the function called,
// not chosen from the "type" member.
Result<StatusMessage> read_status_message(int fd) {
    auto value = read_picker_frame(fd);
    if (!value)
        return std::unexpected(value.error());
    return decoded_message(deserialize_status_message(*value));
}

} // namespace wexen::picker
