// What one SDL key-down means to the console.
#pragma once

#include <SDL.h>

#include "console.h"

namespace console {

enum class KeyAction {
    code,               // a key with a key code for the game
    press_only,         // a modifier, a lock key or a key without a code
    toggle_fullscreen,  // Alt+Enter, the console's own
    pause,              // Pause: suspend the game until the next key
    brk,                // Break (Ctrl+Pause): end the program
};

struct KeyMeaning {
    KeyAction action = KeyAction::press_only;
    KeyCode code;  // set for KeyAction::code
    // Whether holding the key repeats it. A modifier or lock key neither
    // repeats nor cuts short the repeat of the key held with it; the
    // console's own keys do not repeat.
    bool repeats = false;
    bool modifier_or_lock = false;
};

KeyMeaning translate_key(const SDL_keysym& key);

}  // namespace console
