#include "sdl_keys.h"

namespace console {
namespace {

KeyMeaning extended(int scan_code) {
    return {KeyAction::code, KeyCode{'\0', static_cast<char>(scan_code)}};
}

// PC scan codes of the keys that have no character of their own.
int scan_code_of(SDLKey sym) {
    switch (sym) {
        case SDLK_UP:
        case SDLK_KP8: return 72;
        case SDLK_DOWN:
        case SDLK_KP2: return 80;
        case SDLK_LEFT:
        case SDLK_KP4: return 75;
        case SDLK_RIGHT:
        case SDLK_KP6: return 77;
        case SDLK_HOME:
        case SDLK_KP7: return 71;
        case SDLK_END:
        case SDLK_KP1: return 79;
        case SDLK_PAGEUP:
        case SDLK_KP9: return 73;
        case SDLK_PAGEDOWN:
        case SDLK_KP3: return 81;
        case SDLK_INSERT:
        case SDLK_KP0: return 82;
        case SDLK_DELETE:
        case SDLK_KP_PERIOD: return 83;
        case SDLK_KP5: return 76;
        case SDLK_F11: return 133;
        case SDLK_F12: return 134;
        default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return 59 + (sym - SDLK_F1);
    return 0;
}

bool is_modifier_or_lock(SDLKey sym) {
    return (sym >= SDLK_NUMLOCK && sym <= SDLK_COMPOSE);
}

bool is_keypad(SDLKey sym) {
    return sym >= SDLK_KP0 && sym <= SDLK_KP_EQUALS;
}

KeyMeaning meaning_of(const SDL_keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;

    if (is_modifier_or_lock(key.sym)) return {};
    if (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER))
        return {KeyAction::toggle_fullscreen, {}};
    if (key.sym == SDLK_BREAK || (key.sym == SDLK_PAUSE && ctrl)) return {KeyAction::brk, {}};
    if (key.sym == SDLK_PAUSE) return {KeyAction::pause, {}};

    // A keypad digit with Num Lock on carries its character; without it, the
    // key acts as the arrow or page key printed on it.
    if (!(is_keypad(key.sym) && key.unicode != 0)) {
        if (int scan = scan_code_of(key.sym); scan != 0) return extended(scan);
    }
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) return {KeyAction::code, KeyCode{"\r"}};
    if (key.unicode != 0) {
        // The game's keys are ASCII; anything beyond one byte still counts.
        char ch = key.unicode < 256 ? static_cast<char>(key.unicode) : '?';
        return {KeyAction::code, KeyCode{ch}};
    }
    return {};
}

}  // namespace

KeyMeaning translate_key(const SDL_keysym& key) {
    KeyMeaning meaning = meaning_of(key);
    meaning.modifier_or_lock = is_modifier_or_lock(key.sym);
    meaning.repeats = !meaning.modifier_or_lock && (meaning.action == KeyAction::code ||
                                                    meaning.action == KeyAction::press_only);
    return meaning;
}

}  // namespace console
