/*
 * Keeps the character grid in one row-major array and applies the printing rules to it. print
 * writes at the cursor, and advance_row moves the cursor down or scrolls. Printing, scrolling and
 * clearing all go through put, which compares old and new cells and so decides whether the
 * generation grows. Rows and columns count from 1; put does not check them and relies on its
 * callers.
 */
#include "screen_page.h"

namespace console {

ScreenPage::ScreenPage() {
    // Written straight into the cells, so the generation stays 0 and a new page counts as
    // unchanged.
    for (auto& c : cells_) c = Cell{' ', 7, 0};
}

bool ScreenPage::set_mode(int mode) {
    if (mode != graphics_mode) return false;
    mode_ = mode;
    rows_ = max_rows;
    foreground_ = 15;
    background_ = 0;
    // Comes after the colours are set, because clear fills with them.
    clear();
    ++generation_;  // a new mode always repaints, even onto a blank page
    return true;
}

bool ScreenPage::set_color(int foreground) {
    if (foreground < 0 || foreground > 15) return false;
    foreground_ = foreground;
    return true;
}

bool ScreenPage::move_cursor(int row, int column) {
    if (row < 1 || row > rows_ || column < 1 || column > columns) return false;
    cursor_row_ = row;
    cursor_column_ = column;
    return true;
}

bool ScreenPage::move_cursor(int row) {
    return move_cursor(row, cursor_column_);
}

void ScreenPage::put(int row, int column, Cell cell) {
    Cell& target = cells_[index(row, column)];
    if (target == cell) return;
    target = cell;
    ++generation_;
}

// The last row stands outside the scrolling area (the end prompt lives there).
void ScreenPage::advance_row() {
    const int bottom = rows_ - 1;
    if (cursor_row_ < bottom) {
        ++cursor_row_;
        return;
    }
    // Going from the top down, each row is read before it is overwritten. With 30 rows, bottom is
    // 29: row 2 goes to row 1, and so on until row 29 goes to row 28; then row 29 is blanked.
    for (int row = 1; row < bottom; ++row)
        for (int column = 1; column <= columns; ++column) put(row, column, at(row + 1, column));
    for (int column = 1; column <= columns; ++column)
        put(bottom, column,
            Cell{' ', static_cast<std::uint8_t>(foreground_),
                 static_cast<std::uint8_t>(background_)});
    // A cursor that stood on the last row is moved up to here as well.
    cursor_row_ = bottom;
}

void ScreenPage::print(std::string_view text, bool line_end) {
    bool just_wrapped = false;
    for (char ch : text) {
        put(cursor_row_, cursor_column_,
            Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(foreground_),
                 static_cast<std::uint8_t>(background_)});
        if (cursor_column_ < columns) {
            ++cursor_column_;
            just_wrapped = false;
        } else {
            cursor_column_ = 1;
            advance_row();
            just_wrapped = true;
        }
    }
    // From column 1 of row 5, 80 characters wrap to row 6 and the line end adds nothing; 81
    // characters end in row 6, and the line end moves on to row 7.
    if (line_end && !just_wrapped) {
        cursor_column_ = 1;
        advance_row();
    }
}

void ScreenPage::clear() {
    for (int row = 1; row <= max_rows; ++row) clear_row(row);
    cursor_row_ = 1;
    cursor_column_ = 1;
}

void ScreenPage::clear_row(int row) {
    if (row < 1 || row > max_rows) return;
    for (int column = 1; column <= columns; ++column)
        put(row, column,
            Cell{' ', static_cast<std::uint8_t>(foreground_),
                 static_cast<std::uint8_t>(background_)});
}

std::string ScreenPage::row_text(int row) const {
    std::string line;
    for (int column = 1; column <= columns; ++column)
        line += static_cast<char>(at(row, column).glyph);
    return line;
}

std::string ScreenPage::to_string() const {
    std::string out;
    for (int row = 1; row <= rows_; ++row) out += row_text(row) + '\n';
    return out;
}

std::string ScreenPage::color_map() const {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int row = 1; row <= rows_; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const Cell& c = at(row, column);
            out += c.glyph == ' ' ? '.' : hex[c.foreground & 15];
        }
        out += '\n';
    }
    return out;
}

}  // namespace console
