/*
 * Builds a PickerEnvironment from three variables, each read through the lookup function it is
 * given. read_environment calls the two helpers in turn and returns at the first failure, so
 * variables further down are not looked up once one is refused. The protocol number is only
 * compared with PICKER_PROTOCOL_VERSION and then dropped; the result carries just the endpoint and
 * the token.
 */
#include "picker/app/environment.h"

#include "picker/protocol.h"
#include "picker/utf8.h"

namespace wexen::picker {

Result<std::string> require_env(const char* name, const EnvironmentLookup& lookup) {
    const char* value = lookup(name);
    if (value == nullptr)
        return fail(std::string(name) + " is not set", Error("environment variable not found"));
    std::string text(value);
    if (!is_valid_utf8(text))
        return fail(std::string(name) + " is not set", Error("environment variable was not valid unicode"));
    return text;
}

Result<std::uint16_t> parse_protocol_version(std::string_view text) {
    // One plus is dropped: "+1" gives 1, "++1" fails on the second plus, and "+" alone counts as
    // empty.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return fail("cannot parse integer from empty string");
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return fail("invalid digit found in string");
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Checked after each digit, so value is at most 65535 before the multiplication and 655359
        // after it, which fits in 32 bits; "65536" fails on its last digit.
        if (value > 65535)
            return fail("number too large to fit in target type");
    }
    return static_cast<std::uint16_t>(value);
}

Result<PickerEnvironment> read_environment(const EnvironmentLookup& lookup) {
    auto protocol_text = require_env("WEXEN_PICKER_PROTOCOL", lookup);
    if (!protocol_text)
        return std::unexpected(protocol_text.error());
    auto protocol = parse_protocol_version(*protocol_text);
    if (!protocol)
        return fail("invalid picker protocol version", protocol.error());
    // The host offers protocols up to the number it sends.
    if (*protocol < PICKER_PROTOCOL_VERSION)
        return fail("Wexen does not offer picker protocol 1");

    auto endpoint = require_env("WEXEN_PICKER_ENDPOINT", lookup);
    if (!endpoint)
        return std::unexpected(endpoint.error());
    auto token = require_env("WEXEN_PICKER_TOKEN", lookup);
    if (!token)
        return std::unexpected(token.error());
    if (endpoint->size() < 6 || !endpoint->starts_with("tcp://"))
        return fail("unsupported picker endpoint");
    return PickerEnvironment{std::move(*endpoint), std::move(*token)};
}

} // namespace wexen::picker
