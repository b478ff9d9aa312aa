/*
 * Checks how the engine reacts to keys by playing a script into a console and comparing what the
 * page showed when keys were read. trace_episode takes a table, a start screen and the keys, and
 * returns the polls of choice screens and the waits of pause and ending screens. A small fixture
 * table carries the checks of single rules, while the last two tests run the whole game from the
 * main menu. Several tests rest on one rule: the key that ends a wait is read once more by the
 * screen shown next.
 */
#include "engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "episode1.h"
#include "game.h"
#include "screen_match.h"
#include "script_console.h"
#include "trace.h"

using namespace testing_console;
using game::Marker;
using game::ScreenRecord;

namespace {

constexpr std::string_view line80 =
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890";

// Small screens that show the engine's rules more plainly than the story.
constexpr auto fixture = std::to_array<ScreenRecord>({
    game::choice(101, {"Two ways."}, {{"Left", 103}, {"Right", 104}}),
    game::choice(102, {line80, "Right below."},
                 {{"One", 101}, {"Two", 104}, {"Self", 102}, {"Four", 103}}),
    game::pause(103, {"A pause."}, 102),
    game::ending(104, Marker::the_end, {"Over.  THE END"}),
});
// A label that is too long or a target outside these four screens stops the build instead of
// confusing the tests below.
static_assert(game::all_well_formed(fixture) && game::targets_present(fixture));

}  // namespace

// Each case starts on option 1. On screen 102 two ups go from 1 to 4 to 3, and four downs go
// through 2, 3 and 4 back to 1.
TEST(ScreenEngine, TheHighlightWrapsOnTwoAndFourOptions) {
    struct Case {
        int screen;
        std::vector<KeyCode> keys;
        int option;
    };
    const Case cases[] = {
        {101, {up}, 2},
        {101, {down}, 2},
        {101, {down, down}, 1},
        {101, {up, up}, 1},
        {102, {up}, 4},
        {102, {down, down, down}, 4},
        {102, {down, down, down, down}, 1},
        {102, {up, up}, 3},
    };
    for (const auto& c : cases) {
        Trace t = trace_episode(fixture, c.screen, c.keys);
        ASSERT_FALSE(t.polls.empty());
        EXPECT_EQ(t.polls.back(), (Stop{c.screen, c.option})) << c.screen << " " << c.keys.size();
    }
}

TEST(ScreenEngine, EnterAfterAWrapTakesTheWrappedOption) {
    Trace t = trace_episode(fixture, 101, {up, enter});
    EXPECT_EQ(t.waits, (std::vector<int>{104}));  // option 2, "Right"
}

// Choosing Self must count as a real change of screen, with one clear and the highlight back on
// option 1, not as a redraw in place.
TEST(ScreenEngine, AnOptionLeadingToItsOwnScreenDrawsItAfreshWithOptionOne) {
    ScriptConsole con;
    Trace t = trace_episode(fixture, 102, {down, down, enter}, con);
    ASSERT_GE(t.polls.size(), 4u);
    EXPECT_EQ(t.polls[2], (Stop{102, 3}));  // the Enter is read here
    EXPECT_EQ(t.polls[3], (Stop{102, 1}));
    EXPECT_EQ(con.clears, 1u);
}

// Narrative starts on row 15. The first line fills the 80-column row, so an extra line break after
// it would leave row 16 empty and push the second line to row 17.
TEST(ScreenEngine, ALineOfEightyCharactersIsFollowedOnTheVeryNextRow) {
    ScriptConsole con;
    trace_episode(fixture, 102, {}, con);
    EXPECT_EQ(con.page.row_text(15), line80);
    EXPECT_EQ(con.page.row_text(16).substr(0, 12), "Right below.");
    EXPECT_EQ(con.page.row_text(17), std::string(80, ' '));
}

TEST(ScreenEngine, EnterOnAPauseScreenAlsoChoosesOptionOneOfTheNextScreen) {
    // 103 -> 104 -> 102 in the story: the Enter that ends the pause is read
    // again by screen 104's first poll, whose option 1 leads to ending 102.
    Trace t = trace_episode(game::episode1, 103, {enter, enter});
    EXPECT_EQ(t.waits, (std::vector<int>{103, 102}));
    // One poll in all means that 104 was left by the key remaining from the pause, without waiting
    // for another.
    ASSERT_EQ(t.polls.size(), 1u);
    EXPECT_EQ(t.polls[0], (Stop{104, 1}));
}

TEST(ScreenEngine, UpOrDownOnAPauseScreenMovesTheNextScreensHighlightAtOnce) {
    Trace up_trace = trace_episode(fixture, 103, {up});
    ASSERT_GE(up_trace.polls.size(), 2u);
    // The first poll of 102 reads the leftover key, so its effect shows in the second: up wraps
    // from 1 to 4.
    EXPECT_EQ(up_trace.polls[1], (Stop{102, 4}));
    Trace down_trace = trace_episode(fixture, 103, {down});
    ASSERT_GE(down_trace.polls.size(), 2u);
    EXPECT_EQ(down_trace.polls[1], (Stop{102, 2}));
}

TEST(ScreenEngine, AModifierAloneEndsAWaitAndTheNextScreenWaitsWithOptionOne) {
    ScriptConsole con;
    Trace t = trace_episode(fixture, 103, {modifier_alone}, con);
    EXPECT_EQ(t.waits, (std::vector<int>{103}));
    ASSERT_GE(t.polls.size(), 2u);
    EXPECT_EQ(t.polls[0], (Stop{102, 1}));
    EXPECT_EQ(t.polls.back(), (Stop{102, 1}));
}

TEST(ScreenEngine, AChoiceScreenRedrawsInPlaceAndNeverClearsWhileItWaits) {
    ScriptConsole con;
    con.idle_polls = 50;
    Trace t = trace_episode(fixture, 101, {left, KeyCode{"z"}}, con);
    EXPECT_EQ(con.clears, 0u);
    for (const auto& stop : t.polls) EXPECT_EQ(stop, (Stop{101, 1}));
}

TEST(ScreenEngine, AnEndingGoesToTheMenuAndTheEnterThatEndedItStartsAgainAtOnce) {
    ScriptConsole con;
    std::vector<std::string> rows_at_wait;
    // The row is copied during the wait because the ending is cleared before the test could look
    // at it.
    con.on_wait = [&](const ScriptConsole& c) { rows_at_wait.push_back(c.page.row_text(15)); };
    bool menu_seen = false;
    con.on_poll = [&](const ScriptConsole& c) {
        if (c.page.row_text(10).substr(29, 9) == "Episode 1") menu_seen = true;
    };
    // Menu Enter -> 101; Enter -> 102 (ending); Enter -> menu -> 101 again.
    con.press({enter, enter, enter});
    run_until_done([&] { game::run_game(con); });
    ASSERT_EQ(rows_at_wait.size(), 1u);
    EXPECT_EQ(rows_at_wait[0].substr(0, 22), "You leap at the guard.");
    EXPECT_TRUE(menu_seen);
    EXPECT_TRUE(shows(con.page, *game::find_screen(game::episode1, 101)));
    EXPECT_EQ(highlighted_option(con.page, *game::find_screen(game::episode1, 101)), 1);
    // Clears: menu -> 101, 101 -> 102, the ending itself, menu -> 101.
    EXPECT_EQ(con.clears, 4u);
}

TEST(ScreenEngine, AKeyOtherThanEnterOnAnEndingLeavesTheMenuWithItsEffect) {
    struct Case {
        KeyCode key;
        int entry_highlighted;  // main menu row colour 2
    };
    const Case cases[] = {{down, 2}, {up, 6}, {KeyCode{"k"}, 1}, {modifier_alone, 1}};
    for (const auto& c : cases) {
        ScriptConsole con;
        con.press({enter, enter, c.key});
        run_until_done([&] { game::run_game(con); });
        // Menu entries stand on every second row from row 10, so entry 2 is on row 12 and entry 6
        // on row 20.
        const int row = 10 + 2 * (c.entry_highlighted - 1);
        EXPECT_EQ(con.page.at(row, 38).foreground, 2) << c.entry_highlighted;
    }
}
