// The text console as the game sees it: a character grid, a key queue and the
// end of the program. The game reaches the console only through this class,
// so a scripted console can stand in for the SDL one in tests.
#pragma once

#include <string>
#include <string_view>

namespace console {

// What a key poll returns: empty when no key is waiting, one character for an
// ordinary key, or character 0 followed by the PC scan code for an extended key.
using KeyCode = std::string;

inline const KeyCode key_enter{"\r"};
inline const KeyCode key_up{'\0', '\x48'};
inline const KeyCode key_down{'\0', '\x50'};

// Thrown out of a console operation when the program is over: the player
// answered the end prompt, or the window was closed. It unwinds the program
// thread, which ends there. It is not a std::exception on purpose, so that no
// ordinary handler swallows it.
struct ProgramEnd {};

class Console {
public:
    virtual ~Console() = default;

    virtual float seconds_since_midnight() = 0;
    virtual void seed_random(float seed) = 0;
    virtual void set_screen_mode(int mode) = 0;
    virtual void set_color(int foreground) = 0;
    virtual void move_cursor(int row, int column) = 0;
    // Row only: the cursor keeps its column.
    virtual void move_cursor(int row) = 0;
    virtual void print_text(std::string_view text, bool line_end) = 0;
    virtual void clear_screen() = 0;
    // Never blocks for long; returns the oldest queued key code or "".
    virtual KeyCode poll_key() = 0;
    // Blocks until a key is pressed after the call; that key stays queued.
    virtual void wait_for_key() = 0;
    // Shows the end prompt and ends the program at the next key with a code.
    [[noreturn]] virtual void end_program() = 0;
};

}  // namespace console
