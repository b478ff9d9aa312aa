// The adventure: the text console runs the game on a thread of its own.
#include "console/sdl_console.h"
#include "game/game.h"

int main(int, char**) {
    return console::run_sdl_console(game::run_game);
}
