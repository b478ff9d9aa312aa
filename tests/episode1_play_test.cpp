// Plays every path of Episode 1 through the real engine: every screen drawn as
// its record, every option taken, every pause and ending left.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "episode1.h"
#include "game.h"
#include "trace.h"

using namespace testing_console;
using game::ScreenKind;

namespace {

const KeyCode any{"x"};

// Options count from 1 and the highlight must start on option 1: option 3 gives down, down, Enter.
// Zero is not allowed, since option - 1 would wrap to a huge count.
std::vector<KeyCode> choose(std::size_t option) {
    std::vector<KeyCode> keys(option - 1, down);
    keys.push_back(enter);
    return keys;
}

// For every screen, the keys that reach it from the main menu by a shortest way.
std::map<int, std::vector<KeyCode>> routes() {
    // Breadth-first search, seeded with the menu's Enter that opens 101. The first way found to a
    // screen is kept, so a route is shortest in screens passed, not in keys pressed, and loops in
    // the story end at the count check.
    std::map<int, std::vector<KeyCode>> route{{101, {enter}}};
    std::deque<int> todo{101};
    while (!todo.empty()) {
        const auto& r = *game::find_screen(game::episode1, todo.front());
        todo.pop_front();
        auto go = [&](int target, const std::vector<KeyCode>& more) {
            if (route.count(target)) return;
            auto keys = route[r.number];
            keys.insert(keys.end(), more.begin(), more.end());
            route[target] = keys;
            todo.push_back(target);
        };
        for (std::size_t i = 0; i < r.option_count; ++i) go(r.options[i].target, choose(i + 1));
        // Enter would not do here: the next screen would read it again and take its option 1,
        // spoiling the route.
        if (r.kind == ScreenKind::pause) go(r.next, {any});
    }
    return route;
}

}  // namespace

TEST(Episode1Play, EveryScreenCanBeReachedFromTheMenuAndIsDrawnAsItsRecord) {
    const auto route = routes();
    ASSERT_EQ(route.size(), game::episode1.size());
    for (const auto& r : game::episode1) {
        ScriptConsole con;
        con.press(route.at(r.number));
        std::vector<Stop> stops;
        // The hook also records the menu and the screens on the way, so only the last stop is
        // compared below.
        auto look = [&](const ScriptConsole& c) { stops.push_back(where(c.page, game::episode1)); };
        con.on_poll = look;
        con.on_wait = look;
        run_until_done([&] { game::run_game(con); });
        ASSERT_FALSE(stops.empty());
        // Pause and ending screens have no highlighted option, which shows as option 0.
        const int option = r.kind == ScreenKind::choice ? 1 : 0;
        EXPECT_EQ(stops.back(), (Stop{r.number, option})) << "screen " << r.number;
    }
}

TEST(Episode1Play, EveryOptionOfEveryChoiceScreenLeadsToItsTarget) {
    int taken = 0;
    for (const auto& r : game::episode1) {
        for (std::size_t i = 0; i < r.option_count; ++i) {
            SCOPED_TRACE("screen " + std::to_string(r.number) + " option " + std::to_string(i + 1));
            const int target = r.options[i].target;
            const auto& t_record = *game::find_screen(game::episode1, target);
            Trace t = trace_episode(game::episode1, r.number, choose(i + 1));
            ASSERT_GE(t.polls.size(), i + 1);
            EXPECT_EQ(t.polls[0], (Stop{r.number, 1}));
            EXPECT_EQ(t.polls[i], (Stop{r.number, static_cast<int>(i) + 1}));  // Enter read here
            // A screen that leads to itself still counts as a second arrival, so option 3 of 104
            // gives 104 twice.
            EXPECT_EQ(t.arrivals, (std::vector<int>{r.number, target}));
            // With the keys used up, a choice target keeps polling on option 1, while a pause or
            // ending target shows up as a wait.
            if (t_record.kind == ScreenKind::choice) {
                ASSERT_GT(t.polls.size(), i + 1);
                EXPECT_EQ(t.polls[i + 1], (Stop{target, 1}));
            } else {
                EXPECT_EQ(t.waits, (std::vector<int>{target}));
            }
            ++taken;
        }
    }
    // Nine screens with two options, 21 with three and four with four make 97, so no option was
    // skipped.
    EXPECT_EQ(taken, 9 * 2 + 21 * 3 + 4 * 4);
}

TEST(Episode1Play, EveryPauseScreenGoesOnToItsNextScreen) {
    for (const auto& r : game::episode1) {
        if (r.kind != ScreenKind::pause) continue;
        Trace t = trace_episode(game::episode1, r.number, {any});
        EXPECT_EQ(t.waits, (std::vector<int>{r.number}));
        EXPECT_EQ(t.arrivals, (std::vector<int>{r.number, r.next}));
        ASSERT_FALSE(t.polls.empty());
        EXPECT_EQ(t.polls.back(), (Stop{r.next, 1})) << r.number;
    }
}

TEST(Episode1Play, EveryEndingReturnsToTheMainMenuWithEpisodeOneHighlighted) {
    const auto route = routes();
    int endings = 0;
    for (const auto& r : game::episode1) {
        if (r.kind != ScreenKind::ending) continue;
        ++endings;
        ScriptConsole con;
        auto keys = route.at(r.number);
        // Enter would start Episode 1 again straight from the menu, so a key without effect there
        // ends the ending.
        keys.push_back(any);
        con.press(keys);
        std::vector<int> waits;
        con.on_wait = [&](const ScriptConsole& c) {
            waits.push_back(where(c.page, game::episode1).screen);
        };
        run_until_done([&] { game::run_game(con); });
        ASSERT_FALSE(waits.empty());
        // Pauses on the route wait as well, so the ending is the last wait, not the only one.
        EXPECT_EQ(waits.back(), r.number);
        EXPECT_TRUE(shows_menu(con.page, false)) << "after ending " << r.number;
        EXPECT_EQ(con.page.at(10, 30).foreground, 2) << "after ending " << r.number;
        EXPECT_EQ(con.script_left(), 0u);
    }
    EXPECT_EQ(endings, 23);
}
