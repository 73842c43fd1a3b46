#include "picker/app/screen_model.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cwchar>
#include <locale.h>

namespace wexen::picker::testing {
namespace {

std::size_t sequence_length(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// wcwidth under a UTF-8 locale for this thread only; a character it calls
// unprintable takes one cell.
int terminal_width(std::string_view character) {
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1 || utf8 == nullptr)
        return 1;
    char32_t code = lead & (0x7F >> character.size());
    for (std::size_t k = 1; k < character.size(); ++k)
        code = (code << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
    const locale_t previous = ::uselocale(utf8);
    const int width = ::wcwidth(static_cast<wchar_t>(code));
    ::uselocale(previous);
    return width < 0 ? 1 : width;
}

} // namespace

std::size_t ScreenModel::cells_of(std::string_view text) {
    std::size_t cells = 0;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        n = std::min(sequence_length(static_cast<unsigned char>(text[i])), text.size() - i);
        cells += static_cast<std::size_t>(terminal_width(text.substr(i, n)));
    }
    return cells;
}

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
    const std::size_t cells = cells_of(needle);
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
            const std::size_t length =
                std::min(sequence_length(static_cast<unsigned char>(c)), bytes.size() - i);
            put(bytes.substr(i, length));
            i += length;
        }
    }
}

void ScreenModel::put(std::string_view character) {
    const auto width = static_cast<std::size_t>(terminal_width(character));
    if (width == 0) {
        // Joins the character before it: the head of a wide one, else the cell before.
        std::size_t x = x_;
        while (x > 0 && x <= columns_ && y_ < rows_ && cells_[y_ * columns_ + x - 1].text.empty())
            --x;
        if (x > 0 && x <= columns_ && y_ < rows_)
            cells_[y_ * columns_ + x - 1].text += character;
        return;
    }
    if (x_ + width > columns_ || y_ >= rows_) {
        ++clipped_;
    } else {
        for (std::size_t k = 0; k < width; ++k) {
            Cell& cell = cells_[y_ * columns_ + x_ + k];
            cell = pen_;
            cell.text = k == 0 ? std::string(character) : std::string();
            cell.written = true;
        }
    }
    x_ += width;
}

} // namespace wexen::picker::testing
