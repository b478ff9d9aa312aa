// The text console on SDL 1.2: the window, the display thread and the end of
// the process. This and sdl_console.cpp / sdl_keys.* are the only SDL code.
#pragma once

#include "console_core.h"

namespace console {

// Starts the console, runs `game` on a program thread of its own and serves
// as the display thread until the program is over. Returns the exit status:
// 0 when the player quits or closes the window, non-zero when the console
// cannot start (after one line on standard error).
int run_sdl_console(GameRoutine game);

}  // namespace console
