/*
 * Tests the queue that carries key presses from one thread to another that polls or waits for
 * them. Tests of plain polling press and poll on one thread. Tests of the blocking calls run them
 * through start_wait, confirm with still_blocked that they have not returned, then press or stop
 * and allow five seconds for the result. The queue is declared before the future in each of these
 * tests, so it outlives the thread that uses it.
 */
#include "key_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using console::KeyCode;
using console::KeyQueue;
using namespace std::chrono_literals;

namespace {

// Starts `wait` on another thread and reports whether it is still blocked
// after a short while.
template <class F>
std::future<bool> start_wait(F wait) {
    // The async policy forces a real thread; a deferred call would never report a timeout. The
    // future's destructor waits for that thread, so the blocking call has to be released before
    // the future goes away.
    auto f = std::async(std::launch::async, wait);
    return f;
}

bool still_blocked(std::future<bool>& f) {
    return f.wait_for(50ms) == std::future_status::timeout;
}

}  // namespace

TEST(KeyQueue, KeysComeOutInOrderOnePerPoll) {
    KeyQueue q;
    q.press(console::key_down);
    q.press(KeyCode{"a"});
    q.press(console::key_enter);
    EXPECT_EQ(q.poll(), console::key_down);
    EXPECT_EQ(q.poll(), "a");
    EXPECT_EQ(q.poll(), console::key_enter);
    EXPECT_EQ(q.poll(), "");
}

TEST(KeyQueue, HoldsFifteenKeysAndLosesTheRest) {
    KeyQueue q;
    // Presses 'a' to 't'. The first fifteen, 'a' to 'o', stay and 'p' to 't' are lost, so a full
    // queue drops the new key and not the oldest.
    for (int i = 0; i < 20; ++i) q.press(KeyCode{static_cast<char>('a' + i)});
    EXPECT_EQ(q.size(), 15u);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(q.poll(), KeyCode{static_cast<char>('a' + i)});
    EXPECT_EQ(q.poll(), "");
}

TEST(KeyQueue, APollEndsItsShortWaitAsSoonAsAKeyArrives) {
    KeyQueue q;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(q.poll(20ms), "");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 19ms);

    auto f = std::async(std::launch::async, [&] { return q.poll(10s); });
    std::this_thread::sleep_for(20ms);
    q.press(console::key_up);
    // The limit of 5 s is below the poll's own 10 s, so a result in time shows that the press
    // ended the poll.
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(f.get(), console::key_up);
}

TEST(KeyQueue, AWaitEndsOnlyOnANewPressAndLeavesEveryKeyQueued) {
    KeyQueue q;
    q.press(KeyCode{"x"});  // pressed before the wait: does not end it
    auto f = start_wait([&] { return q.wait_for_press(); });
    // The 50 ms also let the other thread enter its wait; a press that came earlier would count as
    // old and not end it.
    EXPECT_TRUE(still_blocked(f));
    q.press(console::key_enter);
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(f.get());
    EXPECT_EQ(q.poll(), "x");
    EXPECT_EQ(q.poll(), console::key_enter);
}

TEST(KeyQueue, AModifierAloneEndsAWaitAndQueuesNothing) {
    KeyQueue q;
    auto f = start_wait([&] { return q.wait_for_press(); });
    EXPECT_TRUE(still_blocked(f));
    q.press(std::nullopt);
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(f.get());
    EXPECT_EQ(q.size(), 0u);
}

TEST(KeyQueue, TheEndWaitDiscardsQueuedKeysAndIgnoresModifiers) {
    KeyQueue q;
    q.press(KeyCode{"a"});
    q.press(KeyCode{"b"});
    auto f = start_wait([&] { return q.discard_and_wait_for_code(); });
    // Gives the waiting thread time to drop "a" and "b" before "c" arrives, or "c" could be
    // discarded with them.
    EXPECT_TRUE(still_blocked(f));
    q.press(std::nullopt);
    EXPECT_TRUE(still_blocked(f));
    q.press(KeyCode{"c"});
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(f.get());
    EXPECT_EQ(q.poll(), "c");  // the old keys are gone
}

TEST(KeyQueue, StopReleasesEveryWaitForGood) {
    KeyQueue q;
    auto a = start_wait([&] { return q.wait_for_press(); });
    auto b = start_wait([&] { return q.discard_and_wait_for_code(); });
    EXPECT_TRUE(still_blocked(a));
    q.stop();
    ASSERT_EQ(a.wait_for(5s), std::future_status::ready);
    ASSERT_EQ(b.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(a.get());
    EXPECT_FALSE(b.get());
    // A wait begun after the stop must return false too; no other thread is left here to release
    // it.
    EXPECT_FALSE(q.wait_for_press());
    EXPECT_TRUE(q.stopped());
}

TEST(KeyQueue, PauseHoldsTheGameUntilTheNextKeyWhichIsUsedUp) {
    KeyQueue q;
    q.suspend();
    auto f = start_wait([&] { return q.wait_while_suspended(); });
    EXPECT_TRUE(still_blocked(f));
    q.press(std::nullopt);  // a modifier alone does not resume
    EXPECT_TRUE(still_blocked(f));
    q.press(KeyCode{"r"});
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(f.get());
    EXPECT_FALSE(q.suspended());
    EXPECT_EQ(q.size(), 0u);
}
