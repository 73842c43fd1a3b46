#include "picker/app/picker_entry.h"

#include <algorithm>

namespace wexen::picker {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = ascii_lower(c);
    return lowered;
}

// Whether `lowered_filter` occurs in `text` with its ASCII letters lowered,
// without a lowered copy of `text`.
bool contains_lowered(std::string_view text, std::string_view lowered_filter) {
    auto found = std::search(text.begin(), text.end(), lowered_filter.begin(), lowered_filter.end(),
                             [](char a, char b) { return ascii_lower(a) == b; });
    return found != text.end() || lowered_filter.empty();
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty() || &word != &words.front())
            text += ' ';
        text += word;
    }
    return text;
}

} // namespace

std::string_view entry_name(const PickerEntry& entry) {
    if (const auto* favorite = std::get_if<Favorite>(&entry))
        return favorite->name;
    return kDefaultShellName;
}

std::string entry_detail(const PickerEntry& entry) {
    const auto* favorite = std::get_if<Favorite>(&entry);
    if (favorite == nullptr)
        return std::string(kDefaultShellDetail);
    if (!favorite->description.empty())
        return favorite->description;
    std::string detail = favorite->program;
    for (const std::string& arg : favorite->args) {
        detail += ' ';
        detail += arg;
    }
    return detail;
}

bool matches_filter(std::string_view filter, const PickerEntry& entry) {
    if (filter.empty())
        return true;
    std::string lowered = ascii_lowered(filter);
    const auto* favorite = std::get_if<Favorite>(&entry);
    if (favorite == nullptr)
        return std::string_view("default shell").find(lowered) != std::string_view::npos;
    return contains_lowered(favorite->name, lowered) || contains_lowered(favorite->description, lowered) ||
           contains_lowered(favorite->program, lowered) || contains_lowered(joined(favorite->tags), lowered);
}

std::vector<std::size_t> filter_entries(const std::vector<PickerEntry>& entries, std::string_view filter) {
    std::vector<std::size_t> visible;
    visible.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (matches_filter(filter, entries[i]))
            visible.push_back(i);
    return visible;
}

} // namespace wexen::picker
