/*
 * press() and stop() change state under mutex_, then notify changed_, where the blocking methods
 * sleep until their own condition holds or stop() has been called. Waits for a new press compare a
 * running counter with a snapshot instead of looking at keys_, so older or dropped keys cannot
 * mislead them. Nothing here clears stopped_.
 */
#include "key_queue.h"

namespace console {

void KeyQueue::press(std::optional<KeyCode> code) {
    {
        std::lock_guard lock(mutex_);
        if (suspended_) {
            if (!code) return;  // a modifier alone does not resume
            // The resuming key is neither queued nor counted, so it ends wait_while_suspended()
            // but not wait_for_press().
            suspended_ = false;
        } else {
            ++presses_;
            if (code) {
                // Counted before the capacity test: a sixteenth key is lost, yet still ends
                // discard_and_wait_for_code().
                ++code_presses_;
                if (keys_.size() < capacity) keys_.push_back(std::move(*code));
            }
        }
    }
    changed_.notify_all();
}

void KeyQueue::suspend() {
    std::lock_guard lock(mutex_);
    suspended_ = true;
}

bool KeyQueue::suspended() const {
    return suspended_;
}

void KeyQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

bool KeyQueue::stopped() const {
    return stopped_;
}

KeyCode KeyQueue::poll(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (keys_.empty() && wait.count() > 0) {
        Waiting counted(waiting_);
        changed_.wait_for(lock, wait, [&] { return !keys_.empty() || stopped_; });
    }
    // Keys still queued are handed out even after stop().
    if (keys_.empty()) return {};
    KeyCode code = std::move(keys_.front());
    keys_.pop_front();
    return code;
}

bool KeyQueue::wait_for_press() {
    std::unique_lock lock(mutex_);
    const auto start = presses_;
    // Declared after the lock, so it is destroyed first and the count drops while mutex_ is held.
    Waiting counted(waiting_);
    changed_.wait(lock, [&] { return presses_ != start || stopped_; });
    return !stopped_;
}

bool KeyQueue::discard_and_wait_for_code() {
    std::unique_lock lock(mutex_);
    keys_.clear();
    const auto start = code_presses_;
    Waiting counted(waiting_);
    changed_.wait(lock, [&] { return code_presses_ != start || stopped_; });
    return !stopped_;
}

bool KeyQueue::wait_while_suspended() {
    if (!suspended_) return !stopped_;
    std::unique_lock lock(mutex_);
    Waiting counted(waiting_);
    changed_.wait(lock, [&] { return !suspended_ || stopped_; });
    return !stopped_;
}

std::size_t KeyQueue::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

std::size_t KeyQueue::size() const {
    std::lock_guard lock(mutex_);
    return keys_.size();
}

}  // namespace console
