#include "game.h"

#include <array>
#include <string_view>

#include "engine.h"
#include "episode1.h"

namespace game {
namespace {

constexpr int graphics_mode = 12;
constexpr int menu_column = 30;
constexpr int quit_entry = 6;

struct MenuEntry {
    std::string_view text;
    int row;
};

constexpr std::array<MenuEntry, 6> menu{{
    {"Episode 1: Prison Escape", 10},
    {"Episode 2: Revision", 12},
    {"Episode 3: Silo", 14},
    {"Episode 4: Control Center", 16},
    {"Episode 5: Plane", 18},
    {"        Quit", 20},
}};

}  // namespace

void main_menu(console::Console& con, float& selection, console::KeyCode& key) {
    constexpr auto entries = static_cast<int>(menu.size());
    for (;;) {
        for (int i = 1; i <= entries; ++i)
            draw_entry(con, selection, i, menu[i - 1].row, menu_column, menu[i - 1].text);
        // The same three steps as a choice screen's key routine.
        key_routine(con, selection, key);
        // Enter is tested before the wrap, unlike on the choice screens.
        if (key == console::key_enter) {
            if (selection == 1) {
                selection = 1;
                con.clear_screen();
                return;
            }
            if (selection == static_cast<float>(quit_entry)) con.end_program();
            // Episodes 2 to 5 have no story: Enter on them does nothing.
        }
        if (selection < 1) selection = static_cast<float>(entries);
        if (selection > static_cast<float>(entries)) selection = 1;
    }
}

void run_game(console::Console& con) {
    con.seed_random(con.seconds_since_midnight());
    con.set_screen_mode(graphics_mode);
    float selection = 1;
    console::KeyCode key;
    for (;;) {
        main_menu(con, selection, key);
        play_episode(con, episode1, first_screen, selection, key);
    }
}

}  // namespace game
