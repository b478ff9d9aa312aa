// Reads the page the way a player would: which screen is shown, and which of
// its options is highlighted.
#pragma once

#include <string>
#include <vector>

#include "engine.h"
#include "screen_page.h"

namespace testing_console {

// The text the page must show for `screen`, row by row.
inline std::vector<std::string> expected_rows(const game::ScreenRecord& screen) {
    std::vector<std::string> rows(30, std::string(80, ' '));
    for (std::size_t i = 0; i < screen.line_count; ++i)
        rows[14 + i].replace(0, screen.lines[i].size(), screen.lines[i]);
    for (std::size_t i = 0; i < screen.option_count; ++i)
        rows[22 + i].replace(29, screen.options[i].label.size(), screen.options[i].label);
    return rows;
}

inline bool shows(const console::ScreenPage& page, const game::ScreenRecord& screen) {
    if (page.row_text(15).compare(0, screen.lines[0].size(), screen.lines[0]) != 0) return false;
    const auto rows = expected_rows(screen);
    for (int row = 1; row <= 30; ++row)
        if (page.row_text(row) != rows[row - 1]) return false;
    for (std::size_t i = 0; i < screen.line_count; ++i)
        for (std::size_t c = 0; c < screen.lines[i].size(); ++c)
            if (page.at(15 + static_cast<int>(i), 1 + static_cast<int>(c)).foreground != 15)
                return false;
    return true;
}

// The screens of `table` that the page shows exactly.
inline std::vector<int> shown_screens(const console::ScreenPage& page, game::ScreenTable table) {
    std::vector<int> found;
    for (const auto& r : table)
        if (shows(page, r)) found.push_back(r.number);
    return found;
}

// The highlighted option (1-4), 0 when none is, -1 when more than one is or
// an option is drawn in neither colour.
inline int highlighted_option(const console::ScreenPage& page, const game::ScreenRecord& screen) {
    int found = 0;
    for (std::size_t i = 0; i < screen.option_count; ++i) {
        const int row = 23 + static_cast<int>(i);
        for (std::size_t c = 0; c < screen.options[i].label.size(); ++c) {
            const int colour = page.at(row, 30 + static_cast<int>(c)).foreground;
            if (colour != 2 && colour != 8) return -1;
            if (colour != page.at(row, 30).foreground) return -1;
        }
        if (page.at(row, 30).foreground == 2) {
            if (found != 0) return -1;
            found = static_cast<int>(i) + 1;
        }
    }
    return found;
}

// The entries of the main menu, each drawn at column 30 of rows 10 to 20.
inline const char* const menu_entries[] = {"Episode 1: Prison Escape", "Episode 2: Revision",
                                           "Episode 3: Silo",          "Episode 4: Control Center",
                                           "Episode 5: Plane",         "        Quit"};

// The main menu with exactly one entry highlighted, and nothing else drawn
// but, after Quit, the prompt on row 30.
inline bool shows_menu(const console::ScreenPage& page, bool prompt) {
    int highlighted = 0;
    for (int row = 1; row <= 30; ++row) {
        std::string want(80, ' ');
        if (row >= 10 && row <= 20 && row % 2 == 0) {
            const std::string text = menu_entries[(row - 10) / 2];
            want.replace(29, text.size(), text);
            const int colour = page.at(row, 38).foreground;
            if (colour == 2)
                ++highlighted;
            else if (colour != 8)
                return false;
        }
        if (row == 30 && prompt) want.replace(0, 25, "Press any key to continue");
        if (page.row_text(row) != want) return false;
    }
    return highlighted == 1;
}

}  // namespace testing_console
