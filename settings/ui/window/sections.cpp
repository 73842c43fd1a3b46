// The section table and key labels behind the window's navigation pane and headings.
#include "settings/ui/window/sections.h"

#include "settings/backend/errors.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>

namespace wexen::settings {

namespace {

constexpr std::array<SectionInfo, 7> kSections = {{
    {"window", 0xE737,
     "Startup size, titlebar, and window background. Changes apply after restarting Wexen."},
    {"terminal", 0xE756,
     "Shell, fonts, colors, and retained history. Changes apply after restarting Wexen."},
    {"clipboard", 0xE77F, "Permissions and limits for applications writing to your clipboard."},
    {"panes", 0xE8A9, "Split resizing and how active and inactive panes are presented."},
    {"picker", 0xE8B7,
     "Configure how the process picker launches. Manage its favorites in a separate window."},
    {"keybindings", 0xE765,
     "Physical-key shortcuts. Use names such as ctrl+equal or ctrl+shift+p."},
    {"effects", 0xE790, "GPU visual effects. Changes apply after restarting Wexen."},
}};

const SectionInfo& Find(std::string_view key) {
    for (const SectionInfo& section : kSections)
        if (section.key == key)
            return section;
    throw InvalidDataError("Unknown settings section: " + std::string(key) + ".");
}

} // namespace

std::span<const SectionInfo> Sections() { return kSections; }

std::string Label(std::string_view key) {
    if (key.empty())
        throw ArgumentError("A settings key must not be empty.");
    if (key == "osc52_write")
        return "OSC 52 clipboard writes";
    if (key == "osc52_max_bytes")
        return "OSC 52 size limit";
    if (key == "args")
        return "Arguments";

    // The first code point takes its simple upper case; invalid UTF-8 stays as it is.
    std::int32_t offset = 0;
    UChar32 first = 0;
    U8_NEXT(key.data(), offset, static_cast<std::int32_t>(key.size()), first);
    std::string label;
    if (first < 0) {
        label.assign(key.substr(0, static_cast<std::size_t>(offset)));
    } else {
        char buffer[U8_MAX_LENGTH];
        std::int32_t length = 0;
        U8_APPEND_UNSAFE(buffer, length, u_toupper(first));
        label.assign(buffer, static_cast<std::size_t>(length));
    }
    for (char c : key.substr(static_cast<std::size_t>(offset)))
        label += c == '_' ? ' ' : c;
    return label;
}

std::string SectionDescription(std::string_view key) { return std::string(Find(key).description); }

char32_t SectionGlyph(std::string_view key) { return Find(key).glyph; }

} // namespace wexen::settings
