// The benchmark's reference: the simplest SDL 1.2 loop one would write. It
// pumps its events, redraws when something changed and sleeps 16 ms a loop.
// Down and Up move a green block between the two places where the game's main
// menu highlights entry 1 or 2, so that one probe reads both windows.
#include <SDL.h>

#include <cstdio>

namespace {

constexpr int width = 640;
constexpr int height = 480;
// Rows 10 and 12 (of 16 pixels) from column 30 (of 8), eight cells wide.
constexpr Sint16 block_x = (30 - 1) * 8;
constexpr Sint16 block_y[] = {(10 - 1) * 16, (12 - 1) * 16};
constexpr Uint16 block_width = 8 * 8;
constexpr Uint16 block_height = 16;

void draw(SDL_Surface* screen, int entry) {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_Rect block{block_x, block_y[entry - 1], block_width, block_height};
    SDL_FillRect(screen, &block, SDL_MapRGB(screen->format, 0, 170, 0));
    SDL_UpdateRect(screen, 0, 0, 0, 0);
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_WM_SetCaption("Untitled", "Untitled");
    SDL_Surface* screen = SDL_SetVideoMode(width, height, 32, SDL_SWSURFACE);
    if (screen == nullptr) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    int entry = 1;
    bool changed = true;
    for (bool running = true; running;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type != SDL_KEYDOWN) continue;
            const int wanted = event.key.keysym.sym == SDLK_DOWN ? 2
                               : event.key.keysym.sym == SDLK_UP ? 1
                                                                 : entry;
            changed = changed || wanted != entry;
            entry = wanted;
        }
        if (changed) draw(screen, entry);
        changed = false;
        SDL_Delay(16);
    }
    SDL_Quit();
    return 0;
}
