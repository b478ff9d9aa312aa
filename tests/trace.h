// Follows the game through a script: where it stood at every poll and wait.
#pragma once

#include <ostream>
#include <vector>

#include "engine.h"
#include "screen_match.h"
#include "script_console.h"

namespace testing_console {

// Where the game stood at every poll and wait: the screen shown and its
// highlighted option (0 on a pause or ending screen).
struct Stop {
    int screen;
    int option;
    friend bool operator==(const Stop&, const Stop&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Stop& s) {
    return os << "{" << s.screen << "," << s.option << "}";
}

struct Trace {
    std::vector<Stop> polls;
    std::vector<int> waits;
    // The screens arrived at, in order: one entry per drawing after a clear,
    // so a screen that leads to itself shows up twice.
    std::vector<int> arrivals;
};

inline Stop where(const console::ScreenPage& page, game::ScreenTable table) {
    const auto shown = shown_screens(page, table);
    if (shown.size() != 1) return {shown.empty() ? 0 : -1, 0};
    for (const auto& r : table)
        if (r.number == shown[0]) return {r.number, highlighted_option(page, r)};
    return {0, 0};
}

inline Trace trace_episode(game::ScreenTable table, int start, std::vector<KeyCode> keys,
                           ScriptConsole& con) {
    Trace t;
    con.page.set_mode(12);
    con.press(keys);
    std::size_t clears_seen = static_cast<std::size_t>(-1);
    auto arrive = [&](const ScriptConsole& c, int screen) {
        if (c.clears != clears_seen) t.arrivals.push_back(screen);
        clears_seen = c.clears;
    };
    con.on_poll = [&](const ScriptConsole& c) {
        t.polls.push_back(where(c.page, table));
        arrive(c, t.polls.back().screen);
    };
    con.on_wait = [&](const ScriptConsole& c) {
        t.waits.push_back(where(c.page, table).screen);
        arrive(c, t.waits.back());
    };
    float selection = 1;
    KeyCode key;
    run_until_done([&] { game::play_episode(con, table, start, selection, key); });
    con.on_poll = nullptr;
    con.on_wait = nullptr;
    return t;
}

inline Trace trace_episode(game::ScreenTable table, int start, std::vector<KeyCode> keys) {
    ScriptConsole con;
    return trace_episode(table, start, std::move(keys), con);
}
}  // namespace testing_console
