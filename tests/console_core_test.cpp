// The console's program side run as it runs in the game: the game routine on
// the program thread, the test standing in for the display thread.
#include "console_core.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "wait_until.h"

using console::Console;
using console::ConsoleCore;
using console::Frame;
using console::KeyCode;
using testing_console::eventually;

namespace {

// Stands in for the display side of a ConsoleCore, so that each test can drive a real program
// thread without a window. The core reports back through two callbacks, one counting wake-ups and
// one collecting the lines it writes, while the test thread presses keys and takes frames. The
// tests keep the two threads in step by polling the core's state: a waiting count of 1 shows that
// the routine has reached a wait, and only then do they press a key, stop it or report a failure.
// Most then check the exit status and the collected lines.
struct Display {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::atomic<int> wakes{0};
    // The callbacks reach the members above through this, so those members must be declared before
    // the core: they are then built before it and destroyed after it.
    ConsoleCore core{[this] { ++wakes; },
                     [this](const std::string& line) {
                         std::lock_guard lock(mutex);
                         lines.push_back(line);
                     }};
    Frame frame;

    // Returns a copy made under the lock, so a test can compare it while the callback is still
    // free to add a line.
    std::vector<std::string> written() {
        std::lock_guard lock(mutex);
        return lines;
    }
    // Row n of the frame last taken.
    std::string row(int n) const {
        // Rows count from 1 but cells from 0: with 80 columns, row 30 starts at cell 29 * 80 =
        // 2320.
        std::string text;
        for (int c = 0; c < console::ScreenPage::columns; ++c)
            text +=
                static_cast<char>(frame.cells[(n - 1) * console::ScreenPage::columns + c].glyph);
        // Trailing blanks are cut so that tests can compare plain text. On a blank row the search
        // gives npos, and npos + 1 wraps to 0, which yields an empty string.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    bool ends() {
        return eventually([&] { return core.program_done(); });
    }
};

}  // namespace

TEST(ConsoleCore, TheDisplaySeesOnlyWholeFrames) {
    Display d;
    d.core.start([](Console& con) {
        con.set_screen_mode(12);
        // Both rows get the same number before the poll. A frame taken between the writes of pass
        // 17 would show 17 above 16. The numbers never get shorter, so no digit of an earlier pass
        // is left behind to upset the comparison.
        for (int pass = 0; pass < 300; ++pass) {
            con.move_cursor(1, 1);
            con.print_text(std::to_string(pass), true);
            con.move_cursor(2, 1);
            con.print_text(std::to_string(pass), true);
            con.poll_key();
        }
    });
    int frames = 0;
    while (!d.core.program_done()) {
        // The rows are compared only when a new frame was taken, but a key is pressed on every
        // turn, so the program can go on even when there was nothing to draw.
        if (d.core.take_frame(d.frame)) {
            ++frames;
            ASSERT_EQ(d.row(1), d.row(2)) << "a frame caught between two writes";
        }
        d.core.keys().press(KeyCode{"k"});  // lets the game's next pass go on
    }
    // Without a minimum number of frames the test would also pass if the loop had never compared
    // anything.
    EXPECT_GT(frames, 1);
    EXPECT_GT(d.wakes, 1);
    EXPECT_EQ(d.core.exit_status(), 0);
}

TEST(ConsoleCore, TheEndPromptDropsQueuedKeysAndEndsOnAKeyWithACode) {
    Display d;
    d.core.start([](Console& con) {
        con.set_screen_mode(12);
        con.set_color(2);
        con.wait_for_key();
        con.end_program();
    });
    ASSERT_TRUE(eventually([&] { return d.core.keys().waiting() == 1; }));
    d.core.keys().press(KeyCode{"a"});  // ends the wait, stays queued, then is dropped
    // The result of take_frame does not matter here: each try looks at the latest frame held until
    // the prompt shows up in row 30.
    ASSERT_TRUE(eventually([&] {
        d.core.take_frame(d.frame);
        return d.row(30) == "Press any key to continue";
    }));
    // Seeing the prompt does not yet mean that its wait has begun. The queue is checked only after
    // the program waits again, when the old key must be gone.
    ASSERT_TRUE(eventually([&] { return d.core.keys().waiting() == 1; }));
    EXPECT_EQ(d.core.keys().size(), 0u);
    // The first cell of row 30 shows that the prompt is drawn in the colour the program had set.
    EXPECT_EQ(d.frame.cells[29 * 80].foreground, 2);

    d.core.keys().press(std::nullopt);  // a modifier alone
    // That nothing happens cannot be waited for, so the program gets a short time in which it
    // could wrongly end.
    std::this_thread::sleep_for(std::chrono::milliseconds{20});
    EXPECT_FALSE(d.core.program_done());
    d.core.keys().press(KeyCode{"q"});
    ASSERT_TRUE(d.ends());
    EXPECT_EQ(d.core.exit_status(), 0);
    EXPECT_TRUE(d.written().empty());
}

// Closing the window, or Break, stops the program thread wherever it is.
TEST(ConsoleCore, AStopEndsTheProgramWhereverItWaits) {
    // The routines are plain function pointers, so the lambdas in the table cannot capture
    // anything; where only labels a failed check.
    struct Case {
        const char* where;
        void (*routine)(Console&);
        bool pause_first;
    };
    const Case cases[] = {
        {"waiting for a key", [](Console& con) { con.wait_for_key(); }, false},
        {"at the end prompt", [](Console& con) { con.end_program(); }, false},
        {"polling",
         [](Console& con) {
             for (;;) con.poll_key();
         },
         false},
        {"paused",
         [](Console& con) {
             for (;;) con.poll_key();
         },
         true},
    };
    for (const auto& c : cases) {
        Display d;
        // Suspending before the start makes sure that the very first poll already meets the pause.
        if (c.pause_first) d.core.keys().suspend();
        d.core.start(c.routine);
        // The two polling routines call nothing but poll_key, so for them the count of 1 comes
        // from inside a poll.
        ASSERT_TRUE(eventually([&] { return d.core.keys().waiting() == 1; })) << c.where;
        d.core.request_stop();
        ASSERT_TRUE(d.ends()) << c.where;
        d.core.stop_and_join();
        // A requested stop counts as a normal end: status 0 and no line written.
        EXPECT_EQ(d.core.exit_status(), 0) << c.where;
        EXPECT_TRUE(d.written().empty()) << c.where;
    }
}

TEST(ConsoleCore, PauseHoldsTheProgramAndTheKeyThatResumesIsUsedUp) {
    Display d;
    // Static storage lets the lambda count without a capture. The value outlives the test body, so
    // it is set back to 0 for a repeated run in the same process.
    static std::atomic<int> keys_seen;
    keys_seen = 0;
    d.core.start([](Console& con) {
        for (;;)
            if (!con.poll_key().empty()) ++keys_seen;
    });
    d.core.keys().suspend();
    // Both conditions are needed: suspended alone could be true before the program thread has come
    // to rest.
    ASSERT_TRUE(
        eventually([&] { return d.core.keys().waiting() == 1 && d.core.keys().suspended(); }));
    d.core.keys().press(KeyCode{"r"});
    // The second key must wait for the resume, or it could arrive while the pause is still on.
    ASSERT_TRUE(eventually([&] { return !d.core.keys().suspended(); }));
    d.core.keys().press(KeyCode{"x"});
    // Two keys were pressed but one is counted: r ended the pause and was not handed to poll_key,
    // while x was.
    ASSERT_TRUE(eventually([&] { return keys_seen == 1; }));
    EXPECT_EQ(d.core.keys().size(), 0u);
}

TEST(ConsoleCore, AFailureOfTheGameIsOneLineAndStatusOne) {
    Display d;
    // An exception leaving a thread's function would terminate the process, so the core has to
    // catch it on the program thread and turn its text into the line and the status.
    d.core.start([](Console&) { throw std::runtime_error("out of cheese"); });
    ASSERT_TRUE(d.ends());
    EXPECT_EQ(d.core.exit_status(), 1);
    EXPECT_EQ(d.written(), std::vector<std::string>{"adventure: out of cheese"});
}

TEST(ConsoleCore, ABadArgumentRepeatedOnEveryPassIsReportedOnce) {
    Display d;
    d.core.start([](Console& con) {
        con.set_screen_mode(12);
        // Fifty passes with two bad calls each, and one bad mode after them, make 101 bad calls
        // but three lines. The routine then returns by itself with status 0, since an ignored
        // argument is not a failure.
        for (int pass = 0; pass < 50; ++pass) {
            con.set_color(99);
            con.move_cursor(31, 1);
            con.print_text("still drawn", true);
        }
        con.set_screen_mode(13);
    });
    ASSERT_TRUE(d.ends());
    EXPECT_EQ(d.core.exit_status(), 0);
    EXPECT_EQ(d.written(), (std::vector<std::string>{
                               "adventure: set_color: colour outside 0-15; ignored",
                               "adventure: move_cursor: position outside the screen; ignored",
                               "adventure: set_screen_mode: only mode 12 is available; ignored",
                           }));
}

TEST(ConsoleCore, AFailureOfTheDisplayStopsTheProgramWithStatusOne) {
    Display d;
    d.core.start([](Console& con) { con.wait_for_key(); });
    ASSERT_TRUE(eventually([&] { return d.core.keys().waiting() == 1; }));
    // Called from the display's side while the program waits for a key that never comes. Unlike
    // request_stop, it also writes the reason and makes the status 1.
    d.core.fail("cannot open a 640x480 window: no memory");
    ASSERT_TRUE(d.ends());
    EXPECT_EQ(d.core.exit_status(), 1);
    EXPECT_EQ(d.written(),
              std::vector<std::string>{"adventure: cannot open a 640x480 window: no memory"});
}
