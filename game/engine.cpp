/*
 * Runs an episode as a walk over numbered screens: play_episode looks a number up, run_screen
 * shows that record and returns the next number, and 0 ends the walk. The selection and the key
 * belong to the caller and pass by reference through each call, so they carry over from screen to
 * screen. A choice screen loops in run_choice, redrawing everything before each poll, until Enter
 * is polled.
 */
#include "engine.h"

namespace game {
namespace {

constexpr int narrative_row = 15;
constexpr int first_option_row = 23;
constexpr int option_column = 30;

void print_narrative(console::Console& con, const ScreenRecord& screen) {
    con.set_color(narrative_color);
    con.move_cursor(narrative_row);
    for (std::size_t i = 0; i < screen.line_count; ++i) con.print_text(screen.lines[i], true);
}

int run_choice(console::Console& con, const ScreenRecord& screen, float& selection,
               console::KeyCode& key) {
    const auto n = static_cast<int>(screen.option_count);
    for (;;) {
        print_narrative(con, screen);
        // Four options take rows 23 to 26.
        for (int i = 1; i <= n; ++i)
            draw_entry(con, selection, i, first_option_row + i - 1, option_column,
                       screen.options[i - 1].label);
        key_routine(con, selection, key);
        // The wrap comes before the Enter test, so the selection lies within 1 to n when it is
        // matched to an option. With n = 4, Down on 4 gives 5, which becomes 1.
        if (selection < 1) selection = static_cast<float>(n);
        if (selection > static_cast<float>(n)) selection = 1;
        if (key == console::key_enter) {
            for (int i = 1; i <= n; ++i) {
                if (selection != static_cast<float>(i)) continue;
                // The next choice screen, or the menu after an ending, starts on entry 1.
                selection = 1;
                con.clear_screen();
                return screen.options[i - 1].target;
            }
        }
    }
}

}  // namespace

void draw_entry(console::Console& con, float selection, int number, int row, int column,
                std::string_view text) {
    if (selection == static_cast<float>(number)) {
        con.set_color(highlight_color);
        con.move_cursor(row, column);
        con.print_text(text, true);
    }
    if (selection != static_cast<float>(number)) {
        con.set_color(plain_color);
        con.move_cursor(row, column);
        con.print_text(text, true);
    }
}

void key_routine(console::Console& con, float& selection, console::KeyCode& key) {
    key = con.poll_key();
    if (key == console::key_up) selection -= 1;
    if (key == console::key_down) selection += 1;
}

int run_screen(console::Console& con, const ScreenRecord& screen, float& selection,
               console::KeyCode& key) {
    if (screen.kind == ScreenKind::choice) return run_choice(con, screen, selection, key);
    print_narrative(con, screen);
    // The key that ends the wait stays queued for the next screen's first poll.
    con.wait_for_key();
    con.clear_screen();
    // An ending has no successor: its 0 stops the loop in play_episode.
    return screen.kind == ScreenKind::pause ? screen.next : to_main_menu;
}

void play_episode(console::Console& con, ScreenTable table, int start, float& selection,
                  console::KeyCode& key) {
    int number = start;
    while (number != to_main_menu) {
        const ScreenRecord* screen = find_screen(table, number);
        if (screen == nullptr) return;  // cannot happen with a checked table
        number = run_screen(con, *screen, selection, key);
    }
}

}  // namespace game
