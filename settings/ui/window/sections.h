#pragma once
// The fixed section table of the main window and the display labels of keys.

#include <span>
#include <string>
#include <string_view>

namespace wexen::settings {

struct SectionInfo {
    std::string_view key;
    char32_t glyph;
    std::string_view description;
};

// The seven sections in navigation order.
std::span<const SectionInfo> Sections();

// Display label of a settings or section key. Throws ArgumentError for an empty key.
std::string Label(std::string_view key);

// Throw InvalidDataError "Unknown settings section: KEY." for any other key.
std::string SectionDescription(std::string_view key);
char32_t SectionGlyph(std::string_view key);

} // namespace wexen::settings
