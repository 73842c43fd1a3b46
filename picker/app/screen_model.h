#pragma once
// Test helper: replays the picker's output bytes onto a grid of cells, so that
// tests can read rows, colours and the OSC strings a frame sent. Characters
// take the cells that the C library's wcwidth gives them, as on a terminal: a
// wide one fills its cell and the next (left with empty text), a zero-width
// one joins the cell before it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wexen::picker::testing {

struct Cell {
    std::string text = " ";
    std::string foreground; // the SGR parameters that set it, "" for default
    std::string background;
    bool bold = false;
    bool written = false; // printed on since the last clear
};

class ScreenModel {
public:
    ScreenModel(std::size_t columns, std::size_t rows);

    void feed(std::string_view bytes);

    std::string row(std::size_t y) const; // the row's characters
    // The characters of `count` cells from (x, y).
    std::string text(std::size_t x, std::size_t y, std::size_t count) const;
    // The column where `needle` starts in row y, or npos.
    std::size_t find(std::size_t y, std::string_view needle) const;
    const Cell& at(std::size_t x, std::size_t y) const;
    std::size_t columns() const { return columns_; }
    std::size_t rows() const { return rows_; }

    const std::vector<std::string>& osc() const { return osc_; }     // OSC bodies, in order
    const std::vector<std::string>& modes() const { return modes_; } // private modes, "?2026h" and the like
    std::size_t clipped() const { return clipped_; }                 // characters printed off the grid

    // Cells that text takes here.
    static std::size_t cells_of(std::string_view text);

private:
    void sgr(std::string_view parameters);
    void put(std::string_view character);

    std::size_t columns_, rows_;
    std::vector<Cell> cells_;
    std::size_t x_ = 0, y_ = 0;
    Cell pen_;
    std::vector<std::string> osc_, modes_;
    std::size_t clipped_ = 0;
};

} // namespace wexen::picker::testing
