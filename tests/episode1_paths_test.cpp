// Walks of Episode 1's story through the scripted console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "episode1.h"
#include "trace.h"

using namespace testing_console;

namespace {

// The caller supplies the console here, so the page the walk ended on can still be examined
// afterwards.
Trace walk(int start, std::vector<KeyCode> keys, ScriptConsole& con) {
    return trace_episode(game::episode1, start, std::move(keys), con);
}

Trace walk(int start, std::vector<KeyCode> keys) {
    ScriptConsole con;
    return walk(start, std::move(keys), con);
}

// A key that ends a pause but does nothing on the choice screen after it, unlike up, down and
// Enter, which take effect there at once.
const KeyCode any{"x"};

}  // namespace

TEST(Episode1Paths, EightyColumnLinesAreFollowedOnTheVeryNextRow) {
    struct Case {
        int screen;
        int long_row;
        int last_row;
    };
    // Screen 107 has a single line of 80 characters. Screen 112 has lines of 74, 80, 78 and 29, so
    // its full line is on row 16 and its last on row 18.
    for (const Case& c : {Case{107, 15, 15}, Case{112, 16, 18}}) {
        ScriptConsole con;
        walk(c.screen, {}, con);
        SCOPED_TRACE(c.screen);
        // Searching from column 79 looks at the last column alone: a character there shows that
        // the line really fills the row.
        EXPECT_EQ(con.page.row_text(c.long_row).find(' ', 79), std::string::npos);
        for (int row = 15; row <= c.last_row; ++row)
            EXPECT_NE(con.page.row_text(row)[0], ' ') << "row " << row;
        // An extra line break after the full line would push text onto the row below last_row,
        // which must be blank.
        for (int row = c.last_row + 1; row <= 22; ++row)
            EXPECT_EQ(con.page.row_text(row), std::string(80, ' ')) << "row " << row;
    }
}

TEST(Episode1Paths, OneLabelLeadsWhereItsOwnScreenSays) {
    struct Case {
        int start;
        std::vector<KeyCode> keys;
        std::vector<int> arrivals;
    };
    // Up from option 1 wraps to the last option, so up and Enter take option 3 on screens 112,
    // 142, 150 and 152.
    const Case cases[] = {
        {127, {down, enter}, {127, 122}},  // "Goto armory": locked
        {132, {down, enter}, {132, 135}},  // "Goto armory": four guards
        {127, {enter}, {127, 121}},        // "Goto cafiteria"
        {132, {enter}, {132, 121}},        // "Goto cafiteria"
        {112, {up, enter}, {112, 102}},    // "Jump the guard" back to 102
        {119, {enter}, {119, 102}},        // "Fight" back to 102
        {142, {up, enter}, {142, 148}},    // "Leave" here is no way back
        {145, {down, enter}, {145, 138}},  // "Goto cafiteria": the cafeteria
        {149, {enter}, {149, 121}},        // "Goto cafiteria": the ending
        {156, {down, enter}, {156, 138}},  // "Goto cafiteria": the cafeteria
        {161, {enter}, {161, 121}},        // "Goto cafiteria": the ending
        {150, {up, enter}, {150, 156}},    // "Leave" from the cell block
        {152, {up, enter}, {152, 149}},    // "Leave" from the armory
    };
    for (const auto& c : cases) {
        EXPECT_EQ(walk(c.start, c.keys).arrivals, c.arrivals) << "from " << c.start;
    }
}

TEST(Episode1Paths, LoopsCanBeWalkedBackAndForth) {
    struct Case {
        const char* name;
        int start;
        std::vector<KeyCode> keys;
        std::vector<int> arrivals;
    };
    // Key lists count from option 1 because each newly drawn screen starts there. In the last
    // case, for example, up and Enter on 132 take option 4 to 137, and the same keys on 137 take
    // option 2 back to 132. The pauses 122 and 151 are left with any, since Enter on 122 would
    // also take option 1 of 127 and end the loop at 121.
    const Case cases[] = {
        {"hallway and locked armory",
         127,
         {down, enter, any, down, enter, any},
         {127, 122, 127, 122, 127}},
        {"hallway and security room",
         127,
         {up, enter, up, enter, up, enter, up, enter},
         {127, 123, 127, 123, 127}},
        {"warehouse and new job",
         124,
         {down, enter, enter, down, enter, enter},
         {124, 130, 124, 130, 124}},
        {"cafeteria and confession task",
         138,
         {enter, down, enter, enter, down, enter},
         {138, 144, 138, 144, 138}},
        {"cafeteria and the way out",
         138,
         {down, enter, down, enter, down, enter},
         {138, 145, 138, 145}},
        {"hallway and deserted armory",
         149,
         {down, enter, up, enter, down, enter},
         {149, 152, 149, 152}},
        {"cell block and hallway",
         150,
         {up, enter, enter, up, enter, enter},
         {150, 156, 150, 156, 150}},
        {"hallway and control room",
         156,
         {up, enter, any, up, enter, any},
         {156, 151, 156, 151, 156}},
        {"exit guards and hallway",
         153,
         {down, enter, up, enter, down, enter},
         {153, 149, 153, 149}},
        {"last hallway and the six guards",
         161,
         {down, enter, down, enter, down, enter, down, enter},
         {161, 168, 161, 168, 161}},
        {"rooms off the second hallway",
         132,
         {down, enter, up, enter, down, down, enter, up, enter, up, enter, up, enter},
         {132, 135, 132, 136, 132, 137, 132}},
    };
    for (const auto& c : cases) {
        Trace t = walk(c.start, c.keys);
        EXPECT_EQ(t.arrivals, c.arrivals) << c.name;
        // Every arrival at a choice screen is drawn afresh with option 1.
        for (std::size_t i = 1; i < t.polls.size(); ++i) {
            // Two neighbouring polls on different screens mean that a new screen was drawn between
            // them, and its first poll must see option 1.
            if (t.polls[i].screen != t.polls[i - 1].screen) {
                EXPECT_EQ(t.polls[i].option, 1) << c.name << " at " << t.polls[i].screen;
            }
        }
    }
}

TEST(Episode1Paths, EnterOnAPauseScreenAlsoTakesOptionOneOfTheNextScreen) {
    struct Case {
        int pause, next, target;
    };
    const Case cases[] = {
        {103, 104, 102}, {111, 104, 102}, {116, 104, 102}, {117, 124, 102}, {122, 127, 121},
        {126, 104, 102}, {128, 132, 121}, {131, 104, 102}, {133, 104, 102}, {134, 138, 144},
        {146, 104, 102}, {148, 149, 121}, {151, 156, 150}, {154, 160, 165}, {155, 104, 102},
        {157, 161, 121}, {163, 104, 102}, {175, 104, 102},
    };
    for (const auto& c : cases) {
        // A single Enter yields three arrivals. From 134 it ends the pause, takes "Work more" on
        // 138 and arrives at 144.
        Trace t = walk(c.pause, {enter});
        EXPECT_EQ(t.arrivals, (std::vector<int>{c.pause, c.next, c.target})) << c.pause;
        ASSERT_FALSE(t.polls.empty());
        EXPECT_EQ(t.polls[0], (Stop{c.next, 1})) << c.pause;
    }
}

TEST(Episode1Paths, OtherKeysOnAPauseScreenLeaveTheNextOneWaiting) {
    struct Case {
        KeyCode key;
        int option;
    };
    // Pause 116 leads to the four options of 104; 133 too; 117 to three of 124.
    for (const Case& c : {Case{any, 1}, Case{down, 2}, Case{up, 4}}) {
        Trace t = walk(116, {c.key});
        ASSERT_FALSE(t.polls.empty());
        // The last poll is compared because the poll that reads the leftover key still sees option
        // 1; the move shows from the next one on.
        EXPECT_EQ(t.polls.back(), (Stop{104, c.option}));
    }
    // The wrap follows the option count of the next screen: up gives 4 on screen 104 but 3 on 124.
    Trace t = walk(117, {up});
    ASSERT_FALSE(t.polls.empty());
    EXPECT_EQ(t.polls.back(), (Stop{124, 3}));
}
