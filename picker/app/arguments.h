#pragma once
// The command line of wexen-picker: nothing, --help, or --config PATH.
#include "picker/error.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace wexen::picker {

inline constexpr std::string_view kUsageLine = "Usage: wexen-picker [--config PATH]";

struct PickerArguments {
    bool help = false;
    std::optional<std::filesystem::path> config = std::nullopt; // the favorites file, when given
};

// `arguments` without the program path; compared byte for byte.
Result<PickerArguments> parse_arguments(std::span<const std::string> arguments);

} // namespace wexen::picker
