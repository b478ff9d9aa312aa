// The console's screen page: a grid of character cells with a cursor and the
// current colours, and the print, wrap and scroll rules of the text console.
// Plain C++ with no locking; the owner decides who may touch it when.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

struct Cell {
    std::uint8_t glyph = ' ';
    std::uint8_t foreground = 15;
    std::uint8_t background = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenPage {
public:
    static constexpr int columns = 80;
    static constexpr int max_rows = 30;
    static constexpr int graphics_mode = 12;  // 640x480, 16 colours, 80x30

    // A new page is the 80x25 text page that exists before any mode is set.
    ScreenPage();

    // Each returns false, changing nothing, when its argument is out of range.
    bool set_mode(int mode);
    bool set_color(int foreground);
    bool move_cursor(int row, int column);
    bool move_cursor(int row);

    // Draws text from the cursor in the current colours, wrapping at the last
    // column; with line_end the cursor then goes to column 1 of the next row,
    // unless the text has just filled the last column and wrapped already.
    // Going past the second-to-last row scrolls every row but the last.
    void print(std::string_view text, bool line_end);
    void clear();  // to the current background, cursor home, colours kept
    void clear_row(int row);

    int mode() const { return mode_; }
    int rows() const { return rows_; }
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
    const std::array<Cell, columns * max_rows>& cells() const { return cells_; }

    // Grows whenever a visible cell actually changes; rewriting a cell with
    // the same content leaves it alone, so a still screen costs no redraw.
    std::uint64_t generation() const { return generation_; }

    // One text line per row, trailing blanks kept: handy for tests.
    std::string row_text(int row) const;
    std::string to_string() const;
    // One hex digit of the foreground colour per cell, '.' for a blank cell.
    std::string color_map() const;

private:
    static int index(int row, int column) { return (row - 1) * columns + (column - 1); }
    void put(int row, int column, Cell cell);
    void advance_row();

    std::array<Cell, columns * max_rows> cells_{};
    int mode_ = 0;
    int rows_ = 25;
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace console
