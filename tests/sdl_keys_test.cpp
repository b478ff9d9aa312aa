/*
 * Feeds hand-built SDL key events to translate_key and compares the result with tables, with no
 * window or event loop. One table covers the action and key code, the other whether a held key
 * repeats and whether it counts as a modifier or lock.
 */
#include "sdl_keys.h"

#include <gtest/gtest.h>

using console::KeyAction;
using console::KeyCode;
using console::translate_key;

namespace {

// Zeroes the whole struct first, so fields a case does not set have a known value. A unicode of 0
// stands for a key that produced no character.
SDL_keysym key(SDLKey sym, Uint16 unicode = 0, SDLMod mod = KMOD_NONE) {
    SDL_keysym k{};
    k.sym = sym;
    k.unicode = unicode;
    k.mod = mod;
    return k;
}

struct Case {
    const char* name;
    SDL_keysym keysym;
    KeyAction action;
    KeyCode code;
};

// Builds the two-character code of an extended key: ext(72) is a NUL followed by 'H'. The
// characters are listed one by one because a string literal would end at the leading NUL. The cast
// is needed as braces reject a narrowing int, and it also carries 134, which is above the range of
// a signed char.
KeyCode ext(int scan) {
    return KeyCode{'\0', static_cast<char>(scan)};
}

}  // namespace

TEST(TranslateKey, EveryKindOfKey) {
    // Several rows differ in one input to show what decides. Keypad 8 gives ext(72) without a
    // character but "8" with one, while Delete gives ext(83) even though it carries character 127.
    // Enter with Alt held and Pause with Ctrl held change the action, not just the code. The code
    // is empty for every action other than KeyAction::code.
    const Case cases[] = {
        {"enter", key(SDLK_RETURN, 13), KeyAction::code, "\r"},
        {"keypad enter", key(SDLK_KP_ENTER, 13), KeyAction::code, "\r"},
        {"letter", key(SDLK_a, 'a'), KeyAction::code, "a"},
        {"shifted letter", key(SDLK_a, 'A', KMOD_LSHIFT), KeyAction::code, "A"},
        {"digit", key(SDLK_1, '1'), KeyAction::code, "1"},
        {"escape", key(SDLK_ESCAPE, 27), KeyAction::code, "\x1b"},
        {"space", key(SDLK_SPACE, ' '), KeyAction::code, " "},
        {"up", key(SDLK_UP), KeyAction::code, ext(72)},
        {"down", key(SDLK_DOWN), KeyAction::code, ext(80)},
        {"left", key(SDLK_LEFT), KeyAction::code, ext(75)},
        {"right", key(SDLK_RIGHT), KeyAction::code, ext(77)},
        {"home", key(SDLK_HOME), KeyAction::code, ext(71)},
        {"end", key(SDLK_END), KeyAction::code, ext(79)},
        {"page up", key(SDLK_PAGEUP), KeyAction::code, ext(73)},
        {"page down", key(SDLK_PAGEDOWN), KeyAction::code, ext(81)},
        {"insert", key(SDLK_INSERT), KeyAction::code, ext(82)},
        {"delete", key(SDLK_DELETE, 127), KeyAction::code, ext(83)},
        {"f1", key(SDLK_F1), KeyAction::code, ext(59)},
        {"f10", key(SDLK_F10), KeyAction::code, ext(68)},
        {"f12", key(SDLK_F12), KeyAction::code, ext(134)},
        {"keypad 8 without num lock", key(SDLK_KP8), KeyAction::code, ext(72)},
        {"keypad 8 with num lock", key(SDLK_KP8, '8', KMOD_NUM), KeyAction::code, "8"},
        {"shift alone", key(SDLK_LSHIFT), KeyAction::press_only, ""},
        {"ctrl alone", key(SDLK_RCTRL), KeyAction::press_only, ""},
        {"caps lock", key(SDLK_CAPSLOCK), KeyAction::press_only, ""},
        {"num lock", key(SDLK_NUMLOCK), KeyAction::press_only, ""},
        {"key without a code", key(SDLK_PRINT), KeyAction::press_only, ""},
        {"alt+enter", key(SDLK_RETURN, 0, KMOD_LALT), KeyAction::toggle_fullscreen, ""},
        {"pause", key(SDLK_PAUSE), KeyAction::pause, ""},
        {"break is ctrl+pause", key(SDLK_PAUSE, 0, KMOD_LCTRL), KeyAction::brk, ""},
    };
    for (const auto& c : cases) {
        const auto meaning = translate_key(c.keysym);
        // The name is printed because every row fails at the same source line.
        EXPECT_EQ(meaning.action, c.action) << c.name;
        EXPECT_EQ(meaning.code, c.code) << c.name;
    }
}

TEST(TranslateKey, WhichKeysRepeatWhenHeld) {
    struct Row {
        const char* name;
        SDL_keysym keysym;
        bool repeats;
        bool modifier_or_lock;
    };
    // Repeating does not follow from the action: a key without a code and Shift both yield
    // press_only, yet only the first repeats. Nor does a key that stays single have to be a
    // modifier, as Pause and Alt+Enter show, so both flags are checked separately.
    const Row rows[] = {
        {"down", key(SDLK_DOWN), true, false},
        {"letter", key(SDLK_a, 'a'), true, false},
        {"key without a code", key(SDLK_PRINT), true, false},
        {"shift", key(SDLK_LSHIFT), false, true},
        {"caps lock", key(SDLK_CAPSLOCK), false, true},
        {"alt+enter", key(SDLK_RETURN, 0, KMOD_LALT), false, false},
        {"pause", key(SDLK_PAUSE), false, false},
        {"break", key(SDLK_PAUSE, 0, KMOD_LCTRL), false, false},
    };
    for (const auto& r : rows) {
        const auto meaning = translate_key(r.keysym);
        EXPECT_EQ(meaning.repeats, r.repeats) << r.name;
        EXPECT_EQ(meaning.modifier_or_lock, r.modifier_or_lock) << r.name;
    }
}
