// The program-thread half of the text console, in plain C++ with no SDL: the
// operations the game calls, the checkpoint every operation passes, the end
// prompt, the exit status and the error reports. A display (the SDL window,
// or a test) sits on the other side and sees only whole frames.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "console.h"
#include "key_queue.h"
#include "screen_page.h"

namespace console {

using GameRoutine = std::function<void(Console&)>;

inline constexpr std::string_view end_prompt = "Press any key to continue";

// Clears the last row and shows the end prompt there, in the current colours.
void show_end_prompt(ScreenPage& page);

// The line that says a thread of the console's could not be created.
std::string thread_failure_line(const std::exception& e);

// One picture of the page, as the display draws it.
struct Frame {
    std::array<Cell, ScreenPage::columns * ScreenPage::max_rows> cells{};
    int rows = 0;
    std::uint64_t generation = 0;
};

class ConsoleCore final : public Console {
public:
    // `wake_display` is called, from the program thread, whenever there is a
    // new frame or the program is over. `write_line` takes each line meant
    // for standard error; it is never called with a lock held.
    using WriteLine = std::function<void(const std::string&)>;
    explicit ConsoleCore(std::function<void()> wake_display,
                         WriteLine write_line = write_to_stderr);
    ~ConsoleCore() override;

    ConsoleCore(const ConsoleCore&) = delete;
    ConsoleCore& operator=(const ConsoleCore&) = delete;

    static void write_to_stderr(const std::string& line);

    // ---- Display side ----

    // Runs `game` on the program thread. When the thread cannot be created,
    // it says so in one line, sets exit status 1 and returns false.
    bool start(GameRoutine game);
    // Stops the program thread at its next operation, releasing any wait, and
    // joins it. Safe to call more than once, and when nothing was started.
    void stop_and_join();
    void request_stop() { keys_.stop(); }
    // The display side cannot go on: says why in one line ("adventure: " and
    // `why`), and the program ends with status 1.
    void fail(const std::string& why);
    bool program_done() const;
    int exit_status() const;
    KeyQueue& keys() { return keys_; }

    // Copies the newest whole frame into `frame` when it is newer than the
    // one `frame` holds. The page is published only when the game next looks
    // for a key, so a frame never shows a screen half written.
    bool take_frame(Frame& frame) const;

    // ---- Program thread: the console's operations ----

    float seconds_since_midnight() override;
    void seed_random(float seed) override;
    void set_screen_mode(int mode) override;
    void set_color(int foreground) override;
    void move_cursor(int row, int column) override;
    void move_cursor(int row) override;
    void print_text(std::string_view text, bool line_end) override;
    void clear_screen() override;
    KeyCode poll_key() override;
    void wait_for_key() override;
    [[noreturn]] void end_program() override;

    // How long poll_key holds the program thread when no key is waiting. A
    // key or a stop ends the wait at once, so the player never sees it; it
    // only keeps an idle menu from spinning a core.
    static constexpr std::chrono::milliseconds poll_wait{50};

private:
    void run_program(const GameRoutine& game);
    void checkpoint();
    void publish();
    // Says what went wrong once, however often it recurs: the game's loops
    // repeat every operation on each pass.
    void report(const char* operation, const char* problem);
    void finish(int status);
    void end_with_status_one();

    std::function<void()> wake_display_;
    WriteLine write_line_;
    KeyQueue keys_;
    std::thread program_;

    // Program thread only.
    ScreenPage page_;
    std::uint64_t published_generation_ = 0;
    std::set<std::string> reported_;
    std::minstd_rand random_;

    mutable std::mutex mutex_;
    Frame frame_;                // guarded by mutex_
    bool program_done_ = false;  // guarded by mutex_
    int exit_status_ = 0;        // guarded by mutex_
};

}  // namespace console
