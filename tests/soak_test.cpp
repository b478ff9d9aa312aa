// Thousands of random keys over the whole game, checking after every one that
// the screen is exactly one of the game's screens with one highlight.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "episode1.h"
#include "game.h"
#include "screen_match.h"
#include "script_console.h"

using namespace testing_console;

namespace {

// Is the page one whole screen of the game, as it stands at a poll or a wait?
std::string check(const ScriptConsole& con, bool waiting, std::set<int>& visited) {
    if (con.prompt_shown) return shows_menu(con.page, true) ? "" : "bad Quit prompt";
    if (shows_menu(con.page, false)) return waiting ? "the menu never waits" : "";
    const auto shown = shown_screens(con.page, game::episode1);
    if (shown.size() != 1) return "not one screen";
    const auto& r = *game::find_screen(game::episode1, shown[0]);
    visited.insert(r.number);
    const int option = highlighted_option(con.page, r);
    if (r.kind == game::ScreenKind::choice) {
        if (waiting) return "a choice screen waited";
        if (option < 1 || option > static_cast<int>(r.option_count)) return "bad highlight";
    } else if (!waiting || option != 0) {
        return "a pause or ending screen polled";
    }
    return "";
}

}  // namespace

TEST(Soak, RandomKeysAlwaysLeaveTheGameOnAWholeScreen) {
    std::mt19937 random(20261226);
    const std::vector<KeyCode> others = {
        left, right, escape, KeyCode{"a"}, KeyCode{" "}, KeyCode{'\0', '\x3b'}, modifier_alone};
    constexpr int keys_wanted = 40000;
    int keys = 0, checks = 0, quits = 0;
    std::string failure;
    std::set<int> visited;
    while (keys < keys_wanted && failure.empty()) {
        ScriptConsole con;
        // Fewer Enters than arrows, so that play gets deep into the story.
        std::vector<int> sizes;
        for (int i = 0; i < 2000; ++i) {
            const int pick = static_cast<int>(random() % 100);
            if (pick < 3) {
                std::vector<KeyCode> burst(15 + random() % 20);
                for (auto& k : burst) k = random() % 2 ? down : up;
                con.burst(burst);
                sizes.push_back(static_cast<int>(burst.size()));
            } else {
                con.press({pick < 40   ? down
                           : pick < 70 ? up
                           : pick < 90 ? enter
                                       : others[random() % others.size()]});
                sizes.push_back(1);
            }
        }
        auto look = [&](const ScriptConsole& c, bool waiting) {
            ++checks;
            if (failure.empty()) {
                failure = check(c, waiting, visited);
                // Appended in two steps: GCC 12 at -O3 warns (-Wrestrict) of
                // "\n" + std::string.
                if (!failure.empty()) failure.append("\n").append(c.page.to_string());
            }
        };
        con.on_poll = [&](const ScriptConsole& c) { look(c, false); };
        con.on_wait = [&](const ScriptConsole& c) { look(c, true); };
        // Half the rounds start the game afresh, half drop into a random
        // screen, so that deep screens are soaked as much as the first ones.
        const bool from_start = random() % 2 == 0;
        const int start = game::episode1[random() % game::episode1.size()].number;
        run_until_done([&] {
            if (from_start) game::run_game(con);
            con.page.set_mode(12);
            float selection = 1;
            KeyCode key;
            for (int screen = start;; screen = game::first_screen) {
                game::play_episode(con, game::episode1, screen, selection, key);
                game::main_menu(con, selection, key);
            }
        });
        if (con.program_ended) ++quits;
        // Keys left over when the player quit were never pressed.
        for (std::size_t i = 0; i < sizes.size() - con.script_left(); ++i) keys += sizes[i];
    }
    EXPECT_EQ(failure, "");
    EXPECT_GT(checks, keys_wanted / 2);
    EXPECT_EQ(visited.size(), game::episode1.size());
    RecordProperty("keys", keys);
    RecordProperty("checks", checks);
    RecordProperty("quits", quits);
    std::printf("soaked %d keys, %d checks, %d quits, %zu screens visited\n", keys, checks, quits,
                visited.size());
}
