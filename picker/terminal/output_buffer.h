#pragma once
// Queued terminal output: every command of a frame is appended as ANSI bytes to
// one buffer in memory, which is then written with a single write.

#include "picker/error.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wexen::picker::terminal {

// A colour as the panel uses them: a 256-colour palette index, an RGB triple,
// or the terminal's default (background SGR 49, foreground SGR 39).
struct Color {
    enum class Kind : std::uint8_t { Palette, Rgb, Default };
    Kind kind = Kind::Default;
    std::uint8_t index = 0;
    std::uint8_t red = 0, green = 0, blue = 0;

    static constexpr Color palette(std::uint8_t i) { return {Kind::Palette, i, 0, 0, 0}; }
    static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return {Kind::Rgb, 0, r, g, b};
    }
    static constexpr Color terminal_default() { return {}; }
};

class OutputBuffer {
public:
    OutputBuffer() { bytes_.reserve(4096); }

    // Zero-based cell (column, row): ESC [ row+1 ; column+1 H.
    void move_to(std::uint16_t column, std::uint16_t row);
    void set_foreground(Color color);
    void set_background(Color color);
    void reset_colors() { bytes_ += "\x1b[0m"; }
    void reset_attributes() { bytes_ += "\x1b[0m"; }
    void bold() { bytes_ += "\x1b[1m"; }
    void normal_intensity() { bytes_ += "\x1b[22m"; }
    void clear_screen() { bytes_ += "\x1b[2J"; }
    void print(std::string_view text) { bytes_ += text; }
    void print_blanks(std::size_t count) { bytes_.append(count, ' '); }
    // Sequences written as they are (private modes, OSC strings).
    void raw(std::string_view bytes) { bytes_ += bytes; }

    const std::string& bytes() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }
    void clear() { bytes_.clear(); }

    // Writes everything queued to fd and empties the buffer (also on failure).
    Result<> flush_to(int fd);

private:
    void append_number(unsigned value);
    void append_color(std::string_view prefix, Color color);

    std::string bytes_;
};

} // namespace wexen::picker::terminal
