/*
 * Checks the page model that the game draws on: a grid of 30 rows by 80 columns, counted from 1,
 * with a cursor and current colours that each print uses. Every test starts from a new page made
 * by graphics_page and reads rows back as text. Cursor movement and wrapping are covered by a
 * table of cases run through one test body; scrolling, clearing, colours, the change counter and
 * refused arguments have tests of their own.
 */
#include "screen_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using console::ScreenPage;

namespace {

std::string trimmed(const ScreenPage& page, int row) {
    std::string s = page.row_text(row);
    // On a blank row the search returns npos, and adding 1 wraps to 0, which gives an empty
    // string. Leading blanks are kept, so column positions still show.
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

ScreenPage graphics_page() {
    ScreenPage page;
    page.set_mode(ScreenPage::graphics_mode);
    return page;
}

}  // namespace

TEST(ScreenPage, ModeTwelveIsABlack80By30PageWithWhiteTextAtHome) {
    ScreenPage page = graphics_page();
    EXPECT_EQ(page.rows(), 30);
    EXPECT_EQ(page.cursor_row(), 1);
    EXPECT_EQ(page.cursor_column(), 1);
    EXPECT_EQ(page.foreground(), 15);
    EXPECT_EQ(page.background(), 0);
    for (const auto& cell : page.cells()) {
        EXPECT_EQ(cell.glyph, ' ');
        EXPECT_EQ(cell.background, 0);
    }
    // A refused mode leaves the earlier one in force.
    EXPECT_FALSE(page.set_mode(13));
    EXPECT_EQ(page.mode(), 12);
}

// One run of prints from a starting position. Only the rows listed are compared, so a row that
// must stay empty has to be listed with "".
struct PrintCase {
    const char* name;
    int row, column;
    std::vector<std::string> texts;                 // each printed with a line end
    std::vector<std::pair<int, std::string>> rows;  // expected row contents
    int end_row, end_column;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a case by name, so it
// must stay in the namespace of PrintCase.
void PrintTo(const PrintCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintCases : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintCases, DrawsMovesAndWrapsAsTheConsoleDoes) {
    const PrintCase& c = GetParam();
    ScreenPage page = graphics_page();
    page.move_cursor(c.row, c.column);
    // Only the first text starts at the given position; each later one starts where the line end
    // before it left the cursor.
    for (const auto& t : c.texts) page.print(t, true);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(trimmed(page, row), text) << "row " << row;
    EXPECT_EQ(page.cursor_row(), c.end_row);
    EXPECT_EQ(page.cursor_column(), c.end_column);
}

const std::string eighty(80, 'x');
const std::string ninety = std::string(80, 'a') + std::string(10, 'b');

// Filling column 80 does not move to the next row by itself: 80 characters and a line end from row
// 15 leave the cursor on row 16, not 17. From column 30 it takes 51 characters to reach column 80.
// With 90 characters, ten go on to row 16 and the line end leads to row 17. Case names become test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Print, PrintCases,
    ::testing::Values(
        PrintCase{"plain_line", 15, 1, {"Hello"}, {{15, "Hello"}, {16, ""}}, 16, 1},
        PrintCase{"from_column_30", 10, 30, {"Quit"}, {{10, std::string(29, ' ') + "Quit"}}, 11, 1},
        PrintCase{"wraps_past_column_80",
                  15,
                  1,
                  {ninety},
                  {{15, std::string(80, 'a')}, {16, "bbbbbbbbbb"}, {17, ""}},
                  17,
                  1},
        PrintCase{"exactly_80_then_line_end_moves_one_row",
                  15,
                  1,
                  {eighty, "next"},
                  {{15, eighty}, {16, "next"}, {17, ""}},
                  17,
                  1},
        PrintCase{"ending_in_column_80_from_column_30",
                  23,
                  30,
                  {std::string(51, 'y'), "z"},
                  {{23, std::string(29, ' ') + std::string(51, 'y')}, {24, "z"}},
                  25,
                  1},
        PrintCase{"empty_text_still_ends_the_line", 5, 7, {""}, {{5, ""}}, 6, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenPage, PrintingPastRow29ScrollsRows1To29AndLeavesRow30Alone) {
    ScreenPage page = graphics_page();
    page.move_cursor(30, 1);
    page.print("bottom", false);
    page.move_cursor(1, 1);
    page.print("top", true);
    page.move_cursor(29, 1);
    // The cursor stays on row 29 and rows 1 to 29 move up by one, so "last" goes to row 28 and
    // "top" is lost.
    page.print("last", true);  // the line end scrolls
    EXPECT_EQ(trimmed(page, 1), "");
    EXPECT_EQ(trimmed(page, 28), "last");
    EXPECT_EQ(trimmed(page, 29), "");
    EXPECT_EQ(trimmed(page, 30), "bottom");
    EXPECT_EQ(page.cursor_row(), 29);

    // The wrap after 80 characters scrolls once and the line end scrolls again. "last" goes from
    // row 28 to 26, the "a" row from 29 to 27, and the "b" row from 29 to 28.
    page.print(ninety, true);  // wraps on row 29: one scroll per row crossed
    EXPECT_EQ(trimmed(page, 26), "last");
    EXPECT_EQ(trimmed(page, 27), std::string(80, 'a'));
    EXPECT_EQ(trimmed(page, 28), "bbbbbbbbbb");
    EXPECT_EQ(trimmed(page, 30), "bottom");
}

TEST(ScreenPage, ClearBlanksEverythingKeepsColoursAndHomesTheCursor) {
    ScreenPage page = graphics_page();
    page.set_color(2);
    page.move_cursor(20, 30);
    page.print("Quit", true);
    page.clear();
    for (int row = 1; row <= 30; ++row) EXPECT_EQ(trimmed(page, row), "");
    EXPECT_EQ(page.cursor_row(), 1);
    EXPECT_EQ(page.cursor_column(), 1);
    EXPECT_EQ(page.foreground(), 2);
    EXPECT_EQ(page.background(), 0);
}

TEST(ScreenPage, TextTakesTheCurrentColours) {
    ScreenPage page = graphics_page();
    page.set_color(8);
    page.move_cursor(12, 30);
    page.print("Ab", true);
    EXPECT_EQ(page.at(12, 30).foreground, 8);
    EXPECT_EQ(page.at(12, 31).foreground, 8);
    EXPECT_EQ(page.at(12, 30).glyph, 'A');
    // The map takes 81 characters per row, so row 12 starts at 891 and its column 30 is at 920.
    // The two printed cells show as 8 and the untouched one after them as a dot.
    EXPECT_EQ(page.color_map().substr(12 * 81 - 81 + 29, 3), "88.");
}

TEST(ScreenPage, RewritingTheSameCellsIsNoChange) {
    ScreenPage page = graphics_page();
    page.set_color(2);
    page.move_cursor(10, 30);
    page.print("Episode 1: Prison Escape", true);
    const auto after_first = page.generation();
    page.move_cursor(10, 30);
    page.print("Episode 1: Prison Escape", true);
    // Moving the cursor and printing the same glyphs in the same colours must not raise the
    // counter; the same text in another colour, below, must.
    EXPECT_EQ(page.generation(), after_first);
    page.set_color(8);
    page.move_cursor(10, 30);
    page.print("Episode 1: Prison Escape", true);
    EXPECT_GT(page.generation(), after_first);
}

TEST(ScreenPage, OutOfRangeArgumentsAreRefusedAndChangeNothing) {
    ScreenPage page = graphics_page();
    page.move_cursor(5, 6);
    EXPECT_FALSE(page.set_color(16));
    EXPECT_FALSE(page.set_color(-1));
    EXPECT_FALSE(page.move_cursor(0, 1));
    EXPECT_FALSE(page.move_cursor(31, 1));
    EXPECT_FALSE(page.move_cursor(1, 81));
    EXPECT_FALSE(page.move_cursor(0));
    EXPECT_EQ(page.foreground(), 15);
    EXPECT_EQ(page.cursor_row(), 5);
    EXPECT_EQ(page.cursor_column(), 6);
    // The form with one argument changes the row and keeps the column, here 6.
    EXPECT_TRUE(page.move_cursor(15));
    EXPECT_EQ(page.cursor_row(), 15);
    EXPECT_EQ(page.cursor_column(), 6);
}
