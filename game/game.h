// The game routine: start-up, the main menu and Episode 1.
#pragma once

#include "../console/console.h"

namespace game {

// The body of the program thread. It never returns on its own: the program
// ends inside the console's end_program, or the console stops it.
void run_game(console::Console& con);

// One visit of the main menu, until Enter on Episode 1 (the screen is then
// clear and the selection 1). Quit ends the program from inside.
void main_menu(console::Console& con, float& selection, console::KeyCode& key);

}  // namespace game
