#pragma once
// The environment that the host prepares for the picker, read and checked in
// a fixed order so that the first problem reported is always the same.
#include "picker/error.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace wexen::picker {

struct PickerEnvironment {
    std::string endpoint; // "tcp://" and host:port
    std::string token;
};

// Looks a variable up; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The value of `name`: present and valid UTF-8.
Result<std::string> require_env(const char* name, const EnvironmentLookup& lookup);

// A decimal unsigned 16-bit number: an optional "+", then digits only.
Result<std::uint16_t> parse_protocol_version(std::string_view text);

Result<PickerEnvironment> read_environment(const EnvironmentLookup& lookup);

} // namespace wexen::picker
