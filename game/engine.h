// The screen engine: runs the screen records of an episode, one at a time.
#pragma once

#include <span>
#include <string_view>

#include "../console/console.h"
#include "screen_record.h"

namespace game {

using ScreenTable = std::span<const ScreenRecord>;

// Colours of the game's screens, on background 0.
inline constexpr int narrative_color = 15;
inline constexpr int highlight_color = 2;
inline constexpr int plain_color = 8;

// Draws entry `number` of a menu or of a choice screen's options at its row:
// highlighted when it is the selection, plain when it is not. Both tests are
// made on every pass, and the draw rewrites the entry in place.
void draw_entry(console::Console& con, float selection, int number, int row, int column,
                std::string_view text);

// The screen number by which an ending sends the player to the main menu.
inline constexpr int to_main_menu = 0;

// Polls one key code into `key` and applies Up and Down to the selection,
// without wrapping it: the caller wraps.
void key_routine(console::Console& con, float& selection, console::KeyCode& key);

// Runs one screen until it is left, and returns where to go next: a screen
// number, or to_main_menu. On entry the screen is clear and the selection 1.
int run_screen(console::Console& con, const ScreenRecord& screen, float& selection,
               console::KeyCode& key);

// Plays from screen `start` until an ending sends the player to the menu.
void play_episode(console::Console& con, ScreenTable table, int start, float& selection,
                  console::KeyCode& key);

}  // namespace game
