#include "picker/terminal/output_buffer.h"

#include "picker/socket.h"

#include <charconv>

namespace wexen::picker::terminal {

void OutputBuffer::append_number(unsigned value) {
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    bytes_.append(digits, end);
}

void OutputBuffer::move_to(std::uint16_t column, std::uint16_t row) {
    bytes_ += "\x1b[";
    append_number(unsigned{row} + 1);
    bytes_ += ';';
    append_number(unsigned{column} + 1);
    bytes_ += 'H';
}

void OutputBuffer::append_color(std::string_view prefix, Color color) {
    bytes_ += "\x1b[";
    bytes_ += prefix;
    switch (color.kind) {
    case Color::Kind::Palette:
        bytes_ += "8;5;";
        append_number(color.index);
        break;
    case Color::Kind::Rgb:
        bytes_ += "8;2;";
        append_number(color.red);
        bytes_ += ';';
        append_number(color.green);
        bytes_ += ';';
        append_number(color.blue);
        break;
    case Color::Kind::Default:
        bytes_ += '9';
        break;
    }
    bytes_ += 'm';
}

void OutputBuffer::set_foreground(Color color) { append_color("3", color); }
void OutputBuffer::set_background(Color color) { append_color("4", color); }

Result<> OutputBuffer::flush_to(int fd) {
    // One write(2) of the whole buffer unless the kernel takes less.
    auto result = write_fully(fd, bytes_);
    bytes_.clear();
    return result;
}

} // namespace wexen::picker::terminal
