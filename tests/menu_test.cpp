/*
 * Plays the main menu on a ScriptConsole and checks what the game leaves behind. Most tests hand
 * their keys to play, which runs the game until the script runs out or the program ends, then read
 * the page, the log and the flags of the returned console. Tests that need keys queued before the
 * start, or a look at each poll, set up the console themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game.h"
#include "script_console.h"

using namespace testing_console;

namespace {

const int entry_rows[] = {10, 12, 14, 16, 18, 20};
// Matches entry_rows by index. The eight leading blanks of the last entry are part of its text:
// drawn from column 30, its "Q" lands in column 38, where the other entries have their episode
// digit. That is why the colour is sampled at column 38.
const char* entry_texts[] = {"Episode 1: Prison Escape",  "Episode 2: Revision", "Episode 3: Silo",
                             "Episode 4: Control Center", "Episode 5: Plane",    "        Quit"};

// The colour each menu entry is drawn in, read off the page.
std::vector<int> entry_colours(const console::ScreenPage& page) {
    std::vector<int> colours;
    for (int row : entry_rows) colours.push_back(page.at(row, 38).foreground);
    return colours;
}

// Returns the highlighted entry from 1 to 6, 0 when none is drawn in colour 2, and -1 when several
// are. Once at -1 the result stays there, as found is no longer 0.
int highlighted(const console::ScreenPage& page) {
    int found = 0;
    for (int i = 0; i < 6; ++i)
        if (page.at(entry_rows[i], 38).foreground == 2) found = found == 0 ? i + 1 : -1;
    return found;
}

// Plays the whole game on a script and returns the console afterwards.
ScriptConsole play(std::vector<KeyCode> keys) {
    ScriptConsole con;
    con.press(keys);
    // The game loop is left by an exception. After the last scripted key three empty polls are
    // allowed and the fourth throws, so the effect of that key is drawn before the page is read.
    run_until_done([&] { game::run_game(con); });
    return con;
}

}  // namespace

TEST(MainMenu, StartsUpThenShowsEveryEntryWithTheFirstHighlighted) {
    ScriptConsole con = play({});
    ASSERT_GE(con.log.size(), 3u);
    EXPECT_EQ(con.log[0], "seconds_since_midnight");
    EXPECT_EQ(con.log[1], "seed_random");
    EXPECT_EQ(con.log[2], "set_screen_mode(12)");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(con.page.row_text(entry_rows[i]),
                  std::string(29, ' ') + entry_texts[i] +
                      std::string(80 - 29 - std::string(entry_texts[i]).size(), ' '));
    EXPECT_EQ(entry_colours(con.page), (std::vector<int>{2, 8, 8, 8, 8, 8}));
    // Every other row stays blank.
    for (int row = 1; row <= 30; ++row) {
        if (row < 10 || row > 20 || row % 2 == 1) {
            EXPECT_EQ(con.page.row_text(row), std::string(80, ' ')) << "row " << row;
        }
    }
    EXPECT_EQ(con.clears, 0u);
}

TEST(MainMenu, UpAndDownMoveTheHighlightAndWrapBothWays) {
    struct Case {
        std::vector<KeyCode> keys;
        int expected;
    };
    // Each case starts from entry 1. For example, {down, up, up} goes 2, 1, 6, and six downs go 2,
    // 3, 4, 5, 6, 1.
    const Case cases[] = {
        {{down}, 2},
        {{down, down, down}, 4},
        {{up}, 6},
        {{up, down}, 1},
        {{up, up}, 5},
        {{down, down, down, down, down}, 6},
        {{down, down, down, down, down, down}, 1},
        {{down, up, up}, 6},
    };
    for (const auto& c : cases) {
        ScriptConsole con = play(c.keys);
        EXPECT_EQ(highlighted(con.page), c.expected) << c.keys.size() << " keys";
    }
}

TEST(MainMenu, EnterOnEpisodesTwoToFiveDoesNothing) {
    for (int entry = 2; entry <= 5; ++entry) {
        // Entry n is n - 1 downs from the first, so entry 4 takes three.
        std::vector<KeyCode> keys(entry - 1, down);
        keys.push_back(enter);
        ScriptConsole con = play(keys);
        EXPECT_EQ(highlighted(con.page), entry);
        EXPECT_EQ(con.clears, 0u);
        EXPECT_FALSE(con.prompt_shown);
    }
}

TEST(MainMenu, OtherKeysChangeNothing) {
    ScriptConsole con = play({KeyCode{"a"}, KeyCode{"7"}, escape, left, right, KeyCode{" "}});
    EXPECT_EQ(highlighted(con.page), 1);
    EXPECT_EQ(con.clears, 0u);
}

TEST(MainMenu, QueuedKeysAreReadOnePerPassInOrder) {
    ScriptConsole con;
    con.queue({down, down, up, down, down});
    std::vector<int> seen;
    // The callback runs before the key is taken, so the first value is the highlight before any
    // key and each later one shows the effect of the key before it.
    con.on_poll = [&](const ScriptConsole& c) { seen.push_back(highlighted(c.page)); };
    run_until_done([&] { game::run_game(con); });
    // Five keys give six values of interest; the idle polls that follow add more, which are left
    // out of the comparison.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 6),
              (std::vector<int>{1, 2, 3, 2, 3, 4}));
}

TEST(MainMenu, EnterOnEpisodeOneClearsAndStartsTheFirstScreen) {
    ScriptConsole con = play({enter});
    EXPECT_EQ(con.clears, 1u);
    EXPECT_EQ(con.page.row_text(15).substr(0, 27), "You came here as a tourist.");
    EXPECT_EQ(con.page.at(23, 30).foreground, 2);  // option 1 highlighted
}

TEST(MainMenu, QuitShowsTheGreenPromptBelowTheEntriesAndEndsAtAKeyWithACode) {
    ScriptConsole con = play({up, enter, modifier_alone, modifier_alone, KeyCode{"q"}});
    EXPECT_TRUE(con.prompt_shown);
    EXPECT_TRUE(con.program_ended);
    EXPECT_EQ(con.page.row_text(30), "Press any key to continue" + std::string(55, ' '));
    // The console prints the prompt without setting a colour, so it takes the one the game set
    // last.
    for (int column = 1; column <= 25; ++column) EXPECT_EQ(con.page.at(30, column).foreground, 2);
    EXPECT_EQ(entry_colours(con.page), (std::vector<int>{8, 8, 8, 8, 8, 2}));
    EXPECT_EQ(con.page.row_text(10).substr(29, 24), "Episode 1: Prison Escape");
}

TEST(MainMenu, QuitPromptIsNotEndedByAModifierAlone) {
    // The modifier has an empty code and is skipped; the script then runs out, which ends the run
    // without setting program_ended.
    ScriptConsole con = play({up, enter, modifier_alone});
    EXPECT_TRUE(con.prompt_shown);
    EXPECT_FALSE(con.program_ended);
}

TEST(MainMenu, KeysQueuedBeforeQuitAreDiscarded) {
    ScriptConsole con;
    // Up and enter choose Quit. The two downs are still queued at that point and must not count as
    // the key that answers the prompt; only "x", which arrives later, does.
    con.queue({up, enter, down, down});
    con.press({KeyCode{"x"}});
    run_until_done([&] { game::run_game(con); });
    EXPECT_TRUE(con.program_ended);
    EXPECT_EQ(con.queued(), 0u);
}
