// The story table against what each screen must be: kind, line lengths,
// labels, targets, next screens and closing markers.
#include "episode1.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using game::Marker;
using Kind = game::ScreenKind;

namespace {

// Where the closing marker stands on the last narrative line: nowhere, at its end after exactly
// two blanks, or as the whole line.
enum class Place { none, line_end, own_line };

struct ExpectedOption {
    std::string_view label;
    int target;
};

// What one screen must be, written out apart from the story table so that a slip in either shows
// as a difference. Labels are given in full, the narrative by its line lengths.
struct Expected {
    int number;
    Kind kind;
    // One length per narrative line, in order, so the size of the vector is also the expected line
    // count. Screen 102 has {73, 24}: two lines, the second including its marker.
    std::vector<int> lengths;
    std::vector<ExpectedOption> options;
    // Stays 0 for choice and ending screens, which matches the default in ScreenRecord.
    int next;
    Marker marker;
    // Goes together with marker: Place::none belongs to Marker::none. That pair holds for choice
    // and pause screens and also for 166, the one ending without a marker.
    Place place;
};

// clang-format off
const std::vector<Expected> expected_screens = {
    {101, Kind::choice, {74, 73, 70, 62, 76, 16}, {{"Jump the guard", 102}, {"'Psss, help me escape'", 103}, {"Nothing", 104}, {"Eat the poop", 105}}, 0, Marker::none, Place::none},
    {102, Kind::ending, {73, 24}, {}, 0, Marker::the_end, Place::line_end},
    {103, Kind::pause, {75, 11}, {}, 104, Marker::none, Place::none},
    {104, Kind::choice, {72, 36}, {{"Jump the guard", 102}, {"'Psss, help me escape'", 103}, {"Nothing", 104}, {"Eat the poop", 105}}, 0, Marker::none, Place::none},
    {105, Kind::choice, {79, 73}, {{"Jump the guard", 106}, {"'Are you ok?'", 107}, {"Nothing", 104}, {"Eat more poop", 105}}, 0, Marker::none, Place::none},
    {106, Kind::choice, {74, 79}, {{"Shoot the guard", 108}, {"Take him hostage", 109}, {"Leave him be", 110}}, 0, Marker::none, Place::none},
    {107, Kind::choice, {80}, {{"'I don't care'", 111}, {"'I hate to see someone sick'", 112}, {"'Ha ha!'", 113}}, 0, Marker::none, Place::none},
    {108, Kind::ending, {77, 32}, {}, 0, Marker::the_end, Place::line_end},
    {109, Kind::choice, {77}, {{"Enter cell block guard post", 114}, {"Free other prisoners", 115}}, 0, Marker::none, Place::none},
    {110, Kind::ending, {75, 74, 60}, {}, 0, Marker::the_end, Place::line_end},
    {111, Kind::pause, {79}, {}, 104, Marker::none, Place::none},
    {112, Kind::choice, {74, 80, 78, 29}, {{"'Heck no!'", 116}, {"'I guess'", 117}, {"Jump the guard", 102}}, 0, Marker::none, Place::none},
    {113, Kind::ending, {79, 7}, {}, 0, Marker::the_end, Place::own_line},
    {114, Kind::choice, {78, 33}, {{"Drop your gun", 118}, {"Run", 119}, {"Shoot", 120}}, 0, Marker::none, Place::none},
    {115, Kind::choice, {71, 69, 75, 27}, {{"Goto cafiteria", 121}, {"Goto armory", 122}, {"Goto security room", 123}}, 0, Marker::none, Place::none},
    {116, Kind::pause, {78, 13}, {}, 104, Marker::none, Place::none},
    {117, Kind::pause, {76, 6}, {}, 124, Marker::none, Place::none},
    {118, Kind::ending, {74, 7}, {}, 0, Marker::the_end, Place::own_line},
    {119, Kind::choice, {77, 12}, {{"Fight", 102}, {"'Please don't'", 125}, {"Take your fate", 126}}, 0, Marker::none, Place::none},
    {120, Kind::ending, {70, 7}, {}, 0, Marker::the_end, Place::own_line},
    {121, Kind::ending, {71, 25}, {}, 0, Marker::the_end, Place::line_end},
    {122, Kind::pause, {21}, {}, 127, Marker::none, Place::none},
    {123, Kind::choice, {75, 49}, {{"Rush in shooting", 128}, {"Sneak in shooting", 129}, {"Leave", 127}}, 0, Marker::none, Place::none},
    {124, Kind::choice, {71, 51}, {{"Jump the guard", 102}, {"Work harder", 130}, {"'I'm tired of work'", 131}}, 0, Marker::none, Place::none},
    {125, Kind::ending, {79}, {}, 0, Marker::the_end, Place::line_end},
    {126, Kind::pause, {77, 70, 13}, {}, 104, Marker::none, Place::none},
    {127, Kind::choice, {18}, {{"Goto cafiteria", 121}, {"Goto armory", 122}, {"Goto security room", 123}}, 0, Marker::none, Place::none},
    {128, Kind::pause, {74, 76}, {}, 132, Marker::none, Place::none},
    {129, Kind::ending, {70, 20}, {}, 0, Marker::the_end, Place::line_end},
    {130, Kind::choice, {76, 74, 22}, {{"'No, I like the work room'", 124}, {"'Heck no!'", 133}, {"'ok'", 134}}, 0, Marker::none, Place::none},
    {131, Kind::pause, {76, 10}, {}, 104, Marker::none, Place::none},
    {132, Kind::choice, {18}, {{"Goto cafiteria", 121}, {"Goto armory", 135}, {"Goto control room", 136}, {"Goto exit", 137}}, 0, Marker::none, Place::none},
    {133, Kind::pause, {72}, {}, 104, Marker::none, Place::none},
    {134, Kind::pause, {77, 69}, {}, 138, Marker::none, Place::none},
    {135, Kind::choice, {75, 5}, {{"Run in and shoot", 139}, {"Sneak in and shoot", 140}, {"Leave", 132}}, 0, Marker::none, Place::none},
    {136, Kind::choice, {72, 20}, {{"Enter control room", 141}, {"Pull the alarm", 142}, {"Leave", 132}}, 0, Marker::none, Place::none},
    {137, Kind::choice, {74, 13}, {{"Fight guards", 143}, {"Leave", 132}}, 0, Marker::none, Place::none},
    {138, Kind::choice, {66}, {{"Work more", 144}, {"Leave cafiteria", 145}}, 0, Marker::none, Place::none},
    {139, Kind::ending, {71}, {}, 0, Marker::the_end, Place::line_end},
    {140, Kind::ending, {68}, {}, 0, Marker::the_end, Place::line_end},
    {141, Kind::ending, {66}, {}, 0, Marker::the_end, Place::line_end},
    {142, Kind::choice, {69}, {{"Hide", 146}, {"Hide and fight", 147}, {"Leave", 148}}, 0, Marker::none, Place::none},
    {143, Kind::ending, {67}, {}, 0, Marker::the_end, Place::line_end},
    {144, Kind::choice, {72, 75, 55}, {{"'Sure'", 159}, {"'Sorry'", 138}}, 0, Marker::none, Place::none},
    {145, Kind::choice, {53}, {{"Goto cell block", 150}, {"Goto cafiteria", 138}, {"Goto control room", 151}}, 0, Marker::none, Place::none},
    {146, Kind::pause, {75, 38}, {}, 104, Marker::none, Place::none},
    {147, Kind::ending, {74, 21}, {}, 0, Marker::the_end, Place::line_end},
    {148, Kind::pause, {36}, {}, 149, Marker::none, Place::none},
    {149, Kind::choice, {18}, {{"Goto cafiteria", 121}, {"Goto armory", 152}, {"Goto exit", 153}}, 0, Marker::none, Place::none},
    {150, Kind::choice, {35}, {{"Free prisoners", 154}, {"Mock prisoners", 155}, {"Leave", 156}}, 0, Marker::none, Place::none},
    {151, Kind::pause, {53}, {}, 156, Marker::none, Place::none},
    {152, Kind::choice, {72, 14}, {{"Take stuff and leave", 157}, {"Sound alarm!", 158}, {"Leave", 149}}, 0, Marker::none, Place::none},
    {153, Kind::choice, {54}, {{"Fight", 143}, {"Leave", 149}}, 0, Marker::none, Place::none},
    {154, Kind::pause, {75, 35}, {}, 160, Marker::none, Place::none},
    {155, Kind::pause, {75, 78, 5}, {}, 104, Marker::none, Place::none},
    {156, Kind::choice, {47}, {{"Goto cell block", 150}, {"Goto cafiteria", 138}, {"Goto control room", 151}}, 0, Marker::none, Place::none},
    {157, Kind::pause, {40}, {}, 161, Marker::none, Place::none},
    {158, Kind::ending, {58}, {}, 0, Marker::the_end, Place::line_end},
    {159, Kind::choice, {77, 32}, {{"'Uh, hi'", 162}, {"'Did you murder someone?'", 163}, {"'Your stupid'", 164}}, 0, Marker::none, Place::none},
    {160, Kind::choice, {18}, {{"Goto exit", 165}, {"Goto cell block", 166}, {"Goto control room", 167}}, 0, Marker::none, Place::none},
    {161, Kind::choice, {18}, {{"Goto cafiteria", 121}, {"Goto exit", 168}}, 0, Marker::none, Place::none},
    {162, Kind::choice, {45}, {{"'What are you in for?'", 169}, {"'Did you murder someone?'", 163}}, 0, Marker::none, Place::none},
    {163, Kind::pause, {76, 72, 20}, {}, 104, Marker::none, Place::none},
    {164, Kind::ending, {79}, {}, 0, Marker::the_end, Place::line_end},
    {165, Kind::choice, {22}, {{"Rush in and fight", 170}, {"Sneak by", 171}, {"Run to exit", 172}}, 0, Marker::none, Place::none},
    {166, Kind::ending, {62}, {}, 0, Marker::none, Place::none},
    {167, Kind::ending, {72, 7}, {}, 0, Marker::the_end, Place::own_line},
    {168, Kind::choice, {59}, {{"Rush in and fight", 173}, {"Leave", 161}}, 0, Marker::none, Place::none},
    {169, Kind::choice, {74, 12}, {{"Talk more", 174}, {"Sleep", 175}}, 0, Marker::none, Place::none},
    {170, Kind::ending, {79, 36}, {}, 0, Marker::you_win, Place::line_end},
    {171, Kind::ending, {72, 19}, {}, 0, Marker::the_end, Place::line_end},
    {172, Kind::ending, {67}, {}, 0, Marker::the_end, Place::line_end},
    {173, Kind::ending, {70, 23}, {}, 0, Marker::you_win, Place::line_end},
    {174, Kind::ending, {74, 77, 23}, {}, 0, Marker::you_win, Place::line_end},
    {175, Kind::pause, {79, 56}, {}, 104, Marker::none, Place::none},
};
// clang-format on

}  // namespace

// Starts from the expected rows and looks up each record by number, so the order of the story
// table does not matter here. A record with no expected row would go unseen in this loop; the size
// check in the next test covers that.
TEST(Episode1, EveryScreenIsWhatTheStoryNeeds) {
    for (const auto& e : expected_screens) {
        SCOPED_TRACE("screen " + std::to_string(e.number));
        const game::ScreenRecord* r = game::find_screen(game::episode1, e.number);
        // Ends the test at once when the screen is absent, because the lines below read through
        // the pointer.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, e.kind);
        // Must hold before the loop, which indexes both lists by the expected size. It also
        // catches a record given too many lines, since line_count goes on counting past max_lines
        // although the extra lines are dropped.
        ASSERT_EQ(r->line_count, e.lengths.size());
        for (std::size_t i = 0; i < e.lengths.size(); ++i)
            EXPECT_EQ(r->lines[i].size(), static_cast<std::size_t>(e.lengths[i]))
                << "line " << i + 1;
        // The same guard for options: option_count also counts those dropped beyond max_options.
        ASSERT_EQ(r->option_count, e.options.size());
        for (std::size_t i = 0; i < e.options.size(); ++i) {
            EXPECT_EQ(r->options[i].label, e.options[i].label) << "option " << i + 1;
            EXPECT_EQ(r->options[i].target, e.options[i].target) << "option " << i + 1;
        }
        EXPECT_EQ(r->next, e.next);
        EXPECT_EQ(r->marker, e.marker);
        // Safe from an index below zero because line_count equals the size of lengths by now, and
        // each expected row lists at least one line.
        const std::string_view last = r->lines[r->line_count - 1];
        const std::string_view marker = game::marker_text(e.marker);
        switch (e.place) {
            case Place::none:
                // Searches the whole line, which is stricter than marker_in_place, where only the
                // end of the line is looked at. Leaving out the exclamation marks also finds a
                // winning marker that has the wrong number of them.
                EXPECT_EQ(last.find("THE END"), std::string_view::npos);
                EXPECT_EQ(last.find("YOU WIN"), std::string_view::npos);
                break;
            case Place::own_line: EXPECT_EQ(last, marker); break;
            case Place::line_end:
                // Leaves room for two blanks and at least one more character before the marker, so
                // the subtractions below cannot wrap around.
                ASSERT_GT(last.size(), marker.size() + 2);
                // On screen 102 the last line has 24 characters and the marker 7, so the compared
                // tail starts at 24 - 7 - 2 = 15 and holds two blanks and "THE END".
                EXPECT_EQ(last.substr(last.size() - marker.size() - 2), "  " + std::string(marker));
                // The character before the two blanks, index 14 on screen 102, must belong to the
                // text; a third blank fails here.
                EXPECT_NE(last[last.size() - marker.size() - 3], ' ');
                break;
        }
    }
}

// The expected numbers are all different and the test above finds each one in the table, so equal
// sizes leave no room for an extra or repeated screen.
TEST(Episode1, TheTableHoldsExactlyTheScreensChecked) {
    EXPECT_EQ(game::episode1.size(), expected_screens.size());
}

namespace {

// Takes a plain function pointer, so a lambda passed as the rule must not capture anything. The
// numbers come back in table order, and the lists they are compared with rely on that order being
// ascending.
std::vector<int> screens_where(bool (*rule)(const game::ScreenRecord&)) {
    std::vector<int> found;
    for (const auto& r : game::episode1)
        if (rule(r)) found.push_back(r.number);
    return found;
}

}  // namespace

TEST(Episode1, HasThirtyFourChoiceEighteenPauseAndTwentyThreeEndingScreens) {
    // Both maps start a missing key at zero, so the counts need no set-up.
    std::map<Kind, int> kinds;
    std::map<std::size_t, int> option_counts;
    for (const auto& r : game::episode1) {
        ++kinds[r.kind];
        if (r.kind == Kind::choice) ++option_counts[r.option_count];
    }
    EXPECT_EQ(game::episode1.size(), 75u);
    EXPECT_EQ(kinds[Kind::choice], 34);
    EXPECT_EQ(kinds[Kind::pause], 18);
    EXPECT_EQ(kinds[Kind::ending], 23);
    // Comparing the whole map also rejects an option count that should not occur, such as 1, which
    // would add a key. The counts 9, 21 and 4 add up to the 34 choice screens.
    EXPECT_EQ(option_counts, (std::map<std::size_t, int>{{2, 9}, {3, 21}, {4, 4}}));
    EXPECT_EQ(screens_where([](const game::ScreenRecord& r) { return r.option_count == 4; }),
              (std::vector<int>{101, 104, 105, 132}));
}

// Sorts the endings by the text of their last line and not by the marker field, so the words the
// player sees are checked independently of what the record claims.
TEST(Episode1, EndingsCloseWithTheirMarkersWhereTheyBelong) {
    // Needs a record with at least one line and no more than max_lines, or the index falls outside
    // the array.
    auto last_line = [](const game::ScreenRecord& r) { return r.lines[r.line_count - 1]; };
    std::vector<int> end_at_line_end, end_own_line, win, none;
    for (const auto& r : game::episode1) {
        if (r.kind != Kind::ending) continue;
        const auto last = last_line(r);
        if (last == "THE END")
            end_own_line.push_back(r.number);
        else if (last.ends_with("  THE END"))
            end_at_line_end.push_back(r.number);
        else if (last.ends_with("  YOU WIN!!!!!"))
            win.push_back(r.number);
        else
            none.push_back(r.number);
    }
    // Each ending lands in exactly one of the four lists: 15 here, 4 with the marker on its own
    // line, 3 wins and 1 without a marker make 23.
    EXPECT_EQ(end_at_line_end, (std::vector<int>{102, 108, 110, 121, 125, 129, 139, 140, 141, 143,
                                                 147, 158, 164, 171, 172}));
    EXPECT_EQ(end_own_line, (std::vector<int>{113, 118, 120, 167}));
    EXPECT_EQ(win, (std::vector<int>{170, 173, 174}));
    // A marker in the wrong form, for example after a single blank, also falls into this list and
    // makes the comparison fail.
    EXPECT_EQ(none, (std::vector<int>{166}));
    // Nothing but an ending carries a marker.
    for (const auto& r : game::episode1)
        if (r.kind != Kind::ending) {
            EXPECT_EQ(std::string_view(last_line(r)).find("THE END"), std::string_view::npos);
            EXPECT_EQ(std::string_view(last_line(r)).find("YOU WIN"), std::string_view::npos);
        }
}

TEST(Episode1, NarrativeLengthsAreSpreadAsTheStoryHasThem) {
    std::map<std::size_t, int> line_counts;
    // Gets one entry per line of 80 characters, so a screen with two such lines would appear
    // twice.
    std::vector<int> eighty;
    for (const auto& r : game::episode1) {
        ++line_counts[r.line_count];
        for (std::size_t i = 0; i < r.line_count; ++i)
            if (r.lines[i].size() == 80) eighty.push_back(r.number);
    }
    // The counts 31, 34, 7, 2 and 1 add up to all 75 screens. No screen has five lines, and one
    // that did would add a key and fail.
    EXPECT_EQ(line_counts, (std::map<std::size_t, int>{{1, 31}, {2, 34}, {3, 7}, {4, 2}, {6, 1}}));
    EXPECT_EQ(screens_where([](const game::ScreenRecord& r) { return r.line_count == 6; }),
              (std::vector<int>{101}));
    // These two screens fill a row to its last column, the case where the position of the
    // following row needs care.
    EXPECT_EQ(eighty, (std::vector<int>{107, 112}));
}

TEST(Episode1, TheWaysBetweenScreensHoldTogether) {
    // Pairs of screen number and option number, the latter counted from 1 as on the highlight,
    // hence the + 1 below.
    std::vector<std::pair<int, int>> self_targets;
    std::set<int> reached_from_choice, reached_from_pause;
    for (const auto& r : game::episode1) {
        for (std::size_t i = 0; i < r.option_count; ++i) {
            if (r.options[i].target == r.number)
                self_targets.emplace_back(r.number, static_cast<int>(i) + 1);
            reached_from_choice.insert(r.options[i].target);
        }
        if (r.kind == Kind::pause) {
            const auto* next = game::find_screen(game::episode1, r.next);
            // The next line reads through the pointer, so a pause leading to an unknown screen
            // must end the test here.
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->kind, Kind::choice) << r.number;
            reached_from_pause.insert(r.next);
        }
    }
    // Only "Nothing" on 104 and "Eat more poop" on 105 lead back to their own screen. "Nothing" on
    // 105 is not listed because it goes to 104.
    EXPECT_EQ(self_targets, (std::vector<std::pair<int, int>>{{104, 3}, {105, 4}}));
    for (const auto& r : game::episode1) {
        if (r.kind != Kind::ending) continue;
        // Endings are entered by a chosen option and never straight from a pause. This loop runs
        // after the first because both sets must be complete before a screen can be looked up in
        // them.
        EXPECT_TRUE(reached_from_choice.count(r.number)) << r.number;
        EXPECT_FALSE(reached_from_pause.count(r.number)) << r.number;
    }
    // Follows options and pauses from the opening screen until nothing new turns up, so it also
    // catches a group of screens that lead only to each other and that the lookups above would
    // accept.
    EXPECT_TRUE(game::all_reachable_from(game::episode1, 101));
    EXPECT_TRUE(game::targets_present(game::episode1));
}
