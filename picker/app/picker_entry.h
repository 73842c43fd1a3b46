#pragma once
// The rows of the picker's list and the filter that narrows them.

#include "picker/favorites.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wexen::picker {

// The host's configured shell; always the first row.
struct DefaultShellEntry {
    friend bool operator==(const DefaultShellEntry&, const DefaultShellEntry&) = default;
};

using PickerEntry = std::variant<DefaultShellEntry, Favorite>;

inline constexpr std::string_view kDefaultShellName = "Default shell";
inline constexpr std::string_view kDefaultShellDetail = "Open the configured Wexen shell";

// "Default shell" or the favorite's name.
std::string_view entry_name(const PickerEntry& entry);
// The second column: the description, else the program and its arguments.
std::string entry_detail(const PickerEntry& entry);

// Case-insensitive for ASCII letters only, byte-wise otherwise; the Default
// shell matches "default shell", a favorite its name, description, program or
// its tags joined with blanks.
bool matches_filter(std::string_view filter, const PickerEntry& entry);
// Positions of the matching entries, in list order.
std::vector<std::size_t> filter_entries(const std::vector<PickerEntry>& entries, std::string_view filter);

} // namespace wexen::picker
