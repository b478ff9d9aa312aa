// The key queue between the display thread (the only writer) and the program
// thread (the only reader), with the waits the console's operations need and
// the stop request that releases them. Plain C++, no SDL.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "console.h"

namespace console {

class KeyQueue {
public:
    static constexpr std::size_t capacity = 15;

    // A key went down. With a code it is queued, unless the queue is full, in
    // which case it is lost; without one (a modifier alone) it only counts as
    // a press. While suspended, the press resumes the game and is used up.
    void press(std::optional<KeyCode> code);

    // The console's Pause: the program thread halts at its next operation
    // until the next key press.
    void suspend();
    bool suspended() const;

    // Releases every wait for good; used when the program must end.
    void stop();
    bool stopped() const;

    // Removes and returns the oldest key code, or "" when none arrives within
    // `wait`. A key that arrives during the wait ends it at once.
    KeyCode poll(std::chrono::milliseconds wait = std::chrono::milliseconds{0});

    // Blocks until a key is pressed after the call. Keys queued earlier stay
    // queued and do not end the wait. Returns false when stopped.
    bool wait_for_press();

    // Drops the queued keys, then blocks until a key with a code is pressed
    // (a modifier alone does not count). Returns false when stopped.
    bool discard_and_wait_for_code();

    // Blocks while suspended. Returns false when stopped.
    bool wait_while_suspended();

    std::size_t size() const;
    // How many threads are blocked in one of the waits above: lets a test
    // know that a thread really waits, instead of guessing with a sleep.
    std::size_t waiting() const;

private:
    // Counts a thread in waiting_ for as long as it blocks; held under mutex_.
    struct Waiting {
        explicit Waiting(std::size_t& count) : count_(count) { ++count_; }
        ~Waiting() { --count_; }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;
        std::size_t& count_;
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<KeyCode> keys_;
    std::uint64_t presses_ = 0;
    std::uint64_t code_presses_ = 0;
    std::size_t waiting_ = 0;
    // Written under the mutex; read without it on the program thread's fast
    // path, which tests them before every console operation.
    std::atomic<bool> suspended_{false};
    std::atomic<bool> stopped_{false};
};

}  // namespace console
