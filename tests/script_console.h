// A console for tests: it feeds scripted key presses to the game and keeps
// the screen page that the game draws, with no window and no threads.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "console.h"
#include "console_core.h"
#include "key_queue.h"
#include "screen_page.h"

namespace testing_console {

using console::KeyCode;

// Thrown when the game looks for a key after the script has run out.
struct ScriptEnd {};

// A press of a modifier key alone: it ends a wait but yields no key code.
inline const KeyCode modifier_alone{};

class ScriptConsole final : public console::Console {
public:
    // Keys already waiting in the queue.
    void queue(std::initializer_list<KeyCode> keys) {
        for (const auto& k : keys) enqueue(k);
    }
    // Presses that arrive one at a time, each when the game next looks for a
    // key with the queue empty, or next waits for a key.
    void press(std::initializer_list<KeyCode> keys) {
        for (const auto& k : keys) script_.push_back({k});
    }
    void press(const std::vector<KeyCode>& keys) {
        for (const auto& k : keys) script_.push_back({k});
    }
    // Presses that all arrive at once, faster than the game reads them; what
    // the queue cannot hold is lost.
    void burst(const std::vector<KeyCode>& keys) { script_.push_back(keys); }

    // Called at every poll, before the key is taken: the pass has drawn its
    // whole screen by then.
    std::function<void(const ScriptConsole&)> on_poll;
    // Called at every wait, before the key arrives.
    std::function<void(const ScriptConsole&)> on_wait;

    // Empty polls allowed once the script has run out.
    int idle_polls = 3;

    console::ScreenPage page;
    std::vector<std::string> log;  // operation names, in order
    bool prompt_shown = false;
    bool program_ended = false;
    std::size_t clears = 0;
    std::size_t polls = 0;
    std::size_t waits = 0;
    std::size_t queued() const { return queue_.size(); }
    std::size_t script_left() const { return script_.size(); }

    float seconds_since_midnight() override {
        log.push_back("seconds_since_midnight");
        return 1234.0f;
    }
    void seed_random(float) override { log.push_back("seed_random"); }
    void set_screen_mode(int mode) override {
        log.push_back("set_screen_mode(" + std::to_string(mode) + ")");
        page.set_mode(mode);
    }
    void set_color(int c) override { page.set_color(c); }
    void move_cursor(int row, int column) override { page.move_cursor(row, column); }
    void move_cursor(int row) override { page.move_cursor(row); }
    void print_text(std::string_view text, bool line_end) override { page.print(text, line_end); }
    void clear_screen() override {
        ++clears;
        log.push_back("clear_screen");
        page.clear();
    }

    KeyCode poll_key() override {
        ++polls;
        if (on_poll) on_poll(*this);
        if (queue_.empty()) {
            if (script_.empty()) {
                if (idle_polls-- <= 0) throw ScriptEnd{};
                return {};
            }
            arrive();
        }
        if (queue_.empty()) return {};
        KeyCode k = queue_.front();
        queue_.pop_front();
        return k;
    }

    void wait_for_key() override {
        ++waits;
        log.push_back("wait_for_key");
        if (on_wait) on_wait(*this);
        if (script_.empty()) throw ScriptEnd{};
        arrive();
    }

    [[noreturn]] void end_program() override {
        log.push_back("end_program");
        console::show_end_prompt(page);
        prompt_shown = true;
        queue_.clear();
        while (!script_.empty()) {
            auto group = script_.front();
            script_.pop_front();
            for (const auto& k : group) {
                if (!k.empty()) {
                    program_ended = true;
                    throw console::ProgramEnd{};
                }
            }
        }
        throw ScriptEnd{};
    }

private:
    void enqueue(const KeyCode& k) {
        if (!k.empty() && queue_.size() < console::KeyQueue::capacity) queue_.push_back(k);
    }
    void arrive() {
        auto group = script_.front();
        script_.pop_front();
        for (const auto& k : group) enqueue(k);
    }

    std::deque<KeyCode> queue_;
    std::deque<std::vector<KeyCode>> script_;
};

// Runs `body` until the script runs out or the program ends.
template <class Body>
void run_until_done(Body&& body) {
    try {
        body();
    } catch (const ScriptEnd&) {
    } catch (const console::ProgramEnd&) {
    }
}

// Key codes used by the tests.
inline const KeyCode up = console::key_up;
inline const KeyCode down = console::key_down;
inline const KeyCode enter = console::key_enter;
inline const KeyCode left{'\0', '\x4b'};
inline const KeyCode right{'\0', '\x4d'};
inline const KeyCode escape{"\x1b"};

}  // namespace testing_console
