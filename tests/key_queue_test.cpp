/*
 * Checks which presses end which kind of wait, and what stays in the queue afterwards. A blocking
 * case keeps one order: build the queue, start a Waiter on it, see that it is blocked, press or
 * stop from the test thread, then read the result. Pressing before the wait has begun would test
 * something else, since waits treat earlier keys differently from new ones.
 */
#include "key_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "wait_until.h"

using console::KeyCode;
using console::KeyQueue;
using namespace std::chrono_literals;

namespace {

// Runs one of the queue's waits on a thread of its own. The queue is stopped
// when it goes, so a test whose wake-up is lost fails instead of hanging.
class Waiter {
public:
    // The async policy matters: a deferred task would run only when its result was asked for, on
    // the very thread that has to press the key.
    Waiter(KeyQueue& queue, std::function<bool()> wait)
        : queue_(queue), result_(std::async(std::launch::async, std::move(wait))) {}
    // Stopping comes first, or the wait below could last forever. After result() has taken the
    // value the future is no longer valid, hence the check.
    ~Waiter() {
        queue_.stop();
        if (result_.valid()) result_.wait();
    }
    // The thread is in the wait, not merely on its way there.
    bool blocked() const {
        // Call this only before result(), because done() needs a future that still holds its
        // state.
        return testing_console::eventually([&] { return queue_.waiting() > 0; }) && !done();
    }
    // After a press that must not end the wait, the thread still waits.
    bool still_blocked() const {
        // Gives a thread that was wrongly woken time to finish, so that done() can notice it.
        std::this_thread::sleep_for(20ms);
        return blocked();
    }
    std::optional<bool> result() {
        // An empty optional equals neither true nor false, so a wait that never ends fails either
        // comparison.
        if (result_.wait_for(5s) != std::future_status::ready) return std::nullopt;
        return result_.get();
    }

private:
    bool done() const { return result_.wait_for(0s) == std::future_status::ready; }

    // Not owned: the queue must be declared before its Waiter so that it is destroyed after it.
    KeyQueue& queue_;
    std::future<bool> result_;
};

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
    // Presses a to t; a to o fill the fifteen places and p to t are dropped, so the oldest keys
    // survive.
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

    // Declared before the Waiter, whose thread writes to it, and read after result() has returned.
    KeyCode got;
    Waiter w(q, [&] {
        // Longer than the five seconds result() allows, so a poll that merely timed out cannot
        // pass.
        got = q.poll(10s);
        return true;
    });
    ASSERT_TRUE(w.blocked());
    q.press(console::key_up);
    EXPECT_EQ(w.result(), true);
    EXPECT_EQ(got, console::key_up);
}

TEST(KeyQueue, AWaitEndsOnlyOnANewPressAndLeavesEveryKeyQueued) {
    KeyQueue q;
    q.press(KeyCode{"x"});  // pressed before the wait: does not end it
    Waiter f(q, [&] { return q.wait_for_press(); });
    EXPECT_TRUE(f.still_blocked());
    q.press(console::key_enter);
    EXPECT_EQ(f.result(), true);
    EXPECT_EQ(q.poll(), "x");
    EXPECT_EQ(q.poll(), console::key_enter);
}

TEST(KeyQueue, AModifierAloneEndsAWaitAndQueuesNothing) {
    KeyQueue q;
    Waiter f(q, [&] { return q.wait_for_press(); });
    ASSERT_TRUE(f.blocked());
    q.press(std::nullopt);
    EXPECT_EQ(f.result(), true);
    EXPECT_EQ(q.size(), 0u);
}

TEST(KeyQueue, TheEndWaitDiscardsQueuedKeysAndIgnoresModifiers) {
    KeyQueue q;
    q.press(KeyCode{"a"});
    q.press(KeyCode{"b"});
    Waiter f(q, [&] { return q.discard_and_wait_for_code(); });
    // Also makes sure the discarding wait has begun; a "c" pressed earlier could be thrown away
    // with the old keys.
    EXPECT_TRUE(f.still_blocked());
    q.press(std::nullopt);
    EXPECT_TRUE(f.still_blocked());
    q.press(KeyCode{"c"});
    EXPECT_EQ(f.result(), true);
    EXPECT_EQ(q.poll(), "c");  // the old keys are gone
}

TEST(KeyQueue, StopReleasesEveryWaitForGood) {
    KeyQueue q;
    Waiter a(q, [&] { return q.wait_for_press(); });
    Waiter b(q, [&] { return q.discard_and_wait_for_code(); });
    ASSERT_TRUE(a.blocked());
    ASSERT_TRUE(b.blocked());
    q.stop();
    EXPECT_EQ(a.result(), false);
    EXPECT_EQ(b.result(), false);
    // A wait begun after the stop must return false too, without blocking.
    EXPECT_FALSE(q.wait_for_press());
    EXPECT_TRUE(q.stopped());
}

TEST(KeyQueue, PauseHoldsTheGameUntilTheNextKeyWhichIsUsedUp) {
    KeyQueue q;
    q.suspend();
    Waiter f(q, [&] { return q.wait_while_suspended(); });
    ASSERT_TRUE(f.blocked());
    q.press(std::nullopt);  // a modifier alone does not resume
    EXPECT_TRUE(f.still_blocked());
    q.press(KeyCode{"r"});
    EXPECT_EQ(f.result(), true);
    EXPECT_FALSE(q.suspended());
    EXPECT_EQ(q.size(), 0u);
}
