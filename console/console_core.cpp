#include "console_core.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <system_error>

namespace console {

void show_end_prompt(ScreenPage& page) {
    page.clear_row(page.rows());
    page.move_cursor(page.rows(), 1);
    page.print(end_prompt, false);
}

std::string thread_failure_line(const std::exception& e) {
    return std::string("adventure: cannot start: cannot create a thread (") + e.what() + ")";
}

ConsoleCore::ConsoleCore(std::function<void()> wake_display, WriteLine write_line)
    : wake_display_(std::move(wake_display)), write_line_(std::move(write_line)) {}

ConsoleCore::~ConsoleCore() {
    stop_and_join();
}

void ConsoleCore::write_to_stderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// ---- Display side ----

bool ConsoleCore::start(GameRoutine game) {
    try {
        program_ = std::thread([this, game = std::move(game)] { run_program(game); });
    } catch (const std::system_error& e) {
        write_line_(thread_failure_line(e));
        end_with_status_one();
        return false;
    }
    return true;
}

void ConsoleCore::fail(const std::string& why) {
    write_line_("adventure: " + why);
    end_with_status_one();
}

void ConsoleCore::end_with_status_one() {
    {
        std::lock_guard lock(mutex_);
        exit_status_ = 1;
    }
    keys_.stop();
}

void ConsoleCore::stop_and_join() {
    keys_.stop();
    if (program_.joinable()) program_.join();
}

bool ConsoleCore::program_done() const {
    std::lock_guard lock(mutex_);
    return program_done_;
}

int ConsoleCore::exit_status() const {
    std::lock_guard lock(mutex_);
    return exit_status_;
}

bool ConsoleCore::take_frame(Frame& frame) const {
    std::lock_guard lock(mutex_);
    if (frame_.generation == frame.generation) return false;
    frame = frame_;
    return true;
}

// ---- Program thread ----

void ConsoleCore::run_program(const GameRoutine& game) {
    int status = 0;
    try {
        game(*this);
    } catch (const ProgramEnd&) {
    } catch (const std::exception& e) {
        write_line_(std::string("adventure: ") + e.what());
        status = 1;
    } catch (...) {
        write_line_("adventure: unexpected failure");
        status = 1;
    }
    finish(status);
}

void ConsoleCore::finish(int status) {
    {
        std::lock_guard lock(mutex_);
        program_done_ = true;
        if (status != 0) exit_status_ = status;
    }
    wake_display_();
}

// Every operation starts here: a stop request ends the program thread before
// the operation does anything, and Pause holds it until the next key.
void ConsoleCore::checkpoint() {
    if (keys_.stopped() || !keys_.wait_while_suspended()) throw ProgramEnd{};
}

// The game has drawn its whole screen by the time it looks for a key: that
// is when the display may show it.
void ConsoleCore::publish() {
    if (page_.generation() == published_generation_) return;
    published_generation_ = page_.generation();
    {
        std::lock_guard lock(mutex_);
        frame_.cells = page_.cells();
        frame_.rows = page_.rows();
        frame_.generation = published_generation_;
    }
    wake_display_();
}

// The console's operations do not fail on the game's arguments; a bad one is
// reported and the operation skipped, so play goes on.
void ConsoleCore::report(const char* operation, const char* problem) {
    std::string line = std::string("adventure: ") + operation + ": " + problem + "; ignored";
    if (reported_.insert(line).second) write_line_(line);
}

float ConsoleCore::seconds_since_midnight() {
    checkpoint();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

void ConsoleCore::seed_random(float seed) {
    checkpoint();
    random_.seed(static_cast<std::minstd_rand::result_type>(seed));
}

void ConsoleCore::set_screen_mode(int mode) {
    checkpoint();
    if (!page_.set_mode(mode)) report("set_screen_mode", "only mode 12 is available");
}

void ConsoleCore::set_color(int foreground) {
    checkpoint();
    if (!page_.set_color(foreground)) report("set_color", "colour outside 0-15");
}

void ConsoleCore::move_cursor(int row, int column) {
    checkpoint();
    if (!page_.move_cursor(row, column)) report("move_cursor", "position outside the screen");
}

void ConsoleCore::move_cursor(int row) {
    checkpoint();
    if (!page_.move_cursor(row)) report("move_cursor", "row outside the screen");
}

void ConsoleCore::print_text(std::string_view text, bool line_end) {
    checkpoint();
    page_.print(text, line_end);
}

void ConsoleCore::clear_screen() {
    checkpoint();
    page_.clear();
}

KeyCode ConsoleCore::poll_key() {
    checkpoint();
    publish();
    return keys_.poll(poll_wait);
}

void ConsoleCore::wait_for_key() {
    checkpoint();
    publish();
    if (!keys_.wait_for_press()) throw ProgramEnd{};
}

void ConsoleCore::end_program() {
    checkpoint();
    show_end_prompt(page_);
    publish();
    keys_.discard_and_wait_for_code();
    // Whether the player answered or the window closed, the program is over.
    throw ProgramEnd{};
}

}  // namespace console
