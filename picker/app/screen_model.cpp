#include "picker/app/screen_model.h"

#include <charconv>

namespace wexen::picker::testing {

ScreenModel::ScreenModel(std::size_t columns, std::size_t rows)
    : columns_(columns), rows_(rows), cells_(columns * rows) {}

std::string ScreenModel::row(std::size_t y) const { return text(0, y, columns_); }

std::string ScreenModel::text(std::size_t x, std::size_t y, std::size_t count) const {
    std::string shown;
    for (std::size_t i = x; i < x + count && i < columns_; ++i)
        shown += at(i, y).text;
    return shown;
}

std::size_t ScreenModel::find(std::size_t y, std::string_view needle) const {
    std::size_t cells = 0;
    for (std::size_t i = 0; i < needle.size(); ++i)
        cells += (static_cast<unsigned char>(needle[i]) & 0xC0) != 0x80;
    for (std::size_t x = 0; x + cells <= columns_; ++x)
        if (text(x, y, cells) == needle)
            return x;
    return std::string::npos;
}

const Cell& ScreenModel::at(std::size_t x, std::size_t y) const { return cells_.at(y * columns_ + x); }

void ScreenModel::sgr(std::string_view parameters) {
    if (parameters.empty() || parameters == "0") {
        pen_ = Cell{};
    } else if (parameters == "1") {
        pen_.bold = true;
    } else if (parameters == "22") {
        pen_.bold = false;
    } else if (parameters.starts_with("38") || parameters == "39") {
        pen_.foreground = parameters == "39" ? "" : std::string(parameters);
    } else if (parameters.starts_with("48") || parameters == "49") {
        pen_.background = parameters == "49" ? "" : std::string(parameters);
    }
}

void ScreenModel::feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        char c = bytes[i];
        if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E))
                ++end;
            std::string_view parameters = bytes.substr(i + 2, end - i - 2);
            char final = end < bytes.size() ? bytes[end] : '\0';
            if (final == 'H') {
                unsigned row = 1, column = 1;
                auto semicolon = parameters.find(';');
                std::from_chars(parameters.data(), parameters.data() + semicolon, row);
                std::from_chars(parameters.data() + semicolon + 1, parameters.data() + parameters.size(), column);
                y_ = row - 1;
                x_ = column - 1;
            } else if (final == 'J') {
                cells_.assign(columns_ * rows_, Cell{});
            } else if (final == 'm') {
                sgr(parameters);
            } else if (final == 'h' || final == 'l') {
                modes_.push_back(std::string(parameters) + final);
            }
            i = end + 1;
        } else if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == ']') {
            std::size_t end = bytes.find("\x1b\\", i);
            osc_.emplace_back(bytes.substr(i + 2, end - i - 2));
            i = end + 2;
        } else {
            std::size_t length = 1;
            auto lead = static_cast<unsigned char>(c);
            if (lead >= 0xF0)
                length = 4;
            else if (lead >= 0xE0)
                length = 3;
            else if (lead >= 0xC0)
                length = 2;
            if (x_ < columns_ && y_ < rows_) {
                Cell& cell = cells_[y_ * columns_ + x_];
                cell = pen_;
                cell.text = std::string(bytes.substr(i, length));
            } else {
                ++clipped_;
            }
            ++x_;
            i += length;
        }
    }
}

} // namespace wexen::picker::testing
