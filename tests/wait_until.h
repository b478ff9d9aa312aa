// Waits for a condition another thread brings about, with a deadline, so that
// a lost wake-up makes a test fail instead of hang.
#pragma once

#include <chrono>
#include <thread>

namespace testing_console {

template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds{5}) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds{200});
    }
    return true;
}

}  // namespace testing_console
