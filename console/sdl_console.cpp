#include "sdl_console.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <mutex>
#include <random>
#include <thread>

#include "font.h"
#include "key_queue.h"
#include "palette.h"
#include "screen_page.h"
#include "sdl_keys.h"

namespace console {
namespace {

using namespace std::chrono_literals;

constexpr auto display_step = 16ms;
// A change wakes the display thread; it waits this long before copying the
// page, so that the rest of the program's burst of writes lands in one frame.
constexpr auto coalesce_delay = 1ms;
// How long poll_key may hold the program thread when no key is waiting. The
// wait ends at once when a key arrives, or when the program must stop, so its
// length delays nothing the player can see; it only keeps an idle menu or
// choice screen from spinning a core. It is longer than a display step
// because each wake-up of a thread costs tens of microseconds on a virtual
// machine: the idle program thread then costs next to nothing beside the
// display thread.
constexpr auto poll_wait = 50ms;
constexpr int repeat_delay_ms = 500;
constexpr int repeat_interval_ms = 30;
constexpr const char* window_title = "Untitled";
constexpr const char* end_prompt = "Press any key to continue";

class SdlConsole final : public Console {
public:
    int run(GameRoutine game);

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

private:
    // Program thread.
    void run_program(GameRoutine game);
    void checkpoint();
    template <class Change>
    void change_page(Change&& change);
    void report(const char* operation, const char* problem);

    // Display thread.
    void display_loop();
    void pump_events();
    void handle_key(const SDL_keysym& key);
    void request_stop();
    void redraw();
    bool open_window(int rows);
    void draw_cell(int row, int column, const Cell& cell);

    std::mutex page_mutex_;
    std::condition_variable display_wake_;
    ScreenPage page_;            // guarded by page_mutex_
    bool program_done_ = false;  // guarded by page_mutex_
    int exit_status_ = 0;        // guarded by page_mutex_
    KeyQueue keys_;
    std::minstd_rand random_;

    // Display thread only.
    SDL_Surface* screen_ = nullptr;
    bool fullscreen_ = false;
    bool force_redraw_ = false;
    int shown_rows_ = 0;
    std::uint64_t shown_generation_ = 0;
    std::array<Cell, ScreenPage::columns * ScreenPage::max_rows> shown_{};
    std::array<Uint32, 16> pixel_{};
};

// ---- Program thread ----

void SdlConsole::run_program(GameRoutine game) {
    int status = 0;
    try {
        game(*this);
    } catch (const ProgramEnd&) {
    } catch (const std::exception& e) {
        std::fprintf(stderr, "adventure: %s\n", e.what());
        status = 1;
    } catch (...) {
        std::fprintf(stderr, "adventure: unexpected failure\n");
        status = 1;
    }
    {
        std::lock_guard lock(page_mutex_);
        program_done_ = true;
        if (status != 0) exit_status_ = status;
    }
    display_wake_.notify_all();
}

// Every operation starts here: a stop request ends the program thread before
// the operation does anything, and Pause holds it until the next key.
void SdlConsole::checkpoint() {
    if (keys_.stopped() || !keys_.wait_while_suspended()) throw ProgramEnd{};
}

template <class Change>
void SdlConsole::change_page(Change&& change) {
    checkpoint();
    bool changed = false;
    {
        std::lock_guard lock(page_mutex_);
        const auto before = page_.generation();
        change(page_);
        changed = page_.generation() != before;
    }
    if (changed) display_wake_.notify_one();
}

// The console's operations do not fail on the game's arguments; a bad one is
// reported and the operation skipped, so play goes on.
void SdlConsole::report(const char* operation, const char* problem) {
    std::fprintf(stderr, "adventure: %s: %s; ignored\n", operation, problem);
}

float SdlConsole::seconds_since_midnight() {
    checkpoint();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

void SdlConsole::seed_random(float seed) {
    checkpoint();
    random_.seed(static_cast<std::minstd_rand::result_type>(seed));
}

void SdlConsole::set_screen_mode(int mode) {
    // The page lock holds the display thread off while the mode changes.
    change_page([&](ScreenPage& page) {
        if (!page.set_mode(mode)) report("set_screen_mode", "only mode 12 is available");
    });
}

void SdlConsole::set_color(int foreground) {
    change_page([&](ScreenPage& page) {
        if (!page.set_color(foreground)) report("set_color", "colour outside 0-15");
    });
}

void SdlConsole::move_cursor(int row, int column) {
    change_page([&](ScreenPage& page) {
        if (!page.move_cursor(row, column)) report("move_cursor", "position outside the screen");
    });
}

void SdlConsole::move_cursor(int row) {
    change_page([&](ScreenPage& page) {
        if (!page.move_cursor(row)) report("move_cursor", "row outside the screen");
    });
}

void SdlConsole::print_text(std::string_view text, bool line_end) {
    change_page([&](ScreenPage& page) { page.print(text, line_end); });
}

void SdlConsole::clear_screen() {
    change_page([](ScreenPage& page) { page.clear(); });
}

KeyCode SdlConsole::poll_key() {
    checkpoint();
    return keys_.poll(poll_wait);
}

void SdlConsole::wait_for_key() {
    checkpoint();
    if (!keys_.wait_for_press()) throw ProgramEnd{};
}

void SdlConsole::end_program() {
    change_page([](ScreenPage& page) {
        page.clear_row(page.rows());
        page.move_cursor(page.rows(), 1);
        page.print(end_prompt, false);
    });
    keys_.discard_and_wait_for_code();
    // Whether the player answered or the window closed, the program is over.
    throw ProgramEnd{};
}

// ---- Display thread ----

int SdlConsole::run(GameRoutine game) {
    SDL_WM_SetCaption(window_title, window_title);
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(repeat_delay_ms, repeat_interval_ms);

    std::thread program([this, game] { run_program(game); });
    display_loop();
    request_stop();  // in case the display loop ended on its own failure
    program.join();

    std::lock_guard lock(page_mutex_);
    return exit_status_;
}

void SdlConsole::display_loop() {
    for (;;) {
        pump_events();
        redraw();
        std::unique_lock lock(page_mutex_);
        if (program_done_) return;
        const bool woken = display_wake_.wait_for(lock, display_step, [&] {
            return program_done_ || page_.generation() != shown_generation_;
        });
        if (program_done_) return;
        if (woken) {
            lock.unlock();
            std::this_thread::sleep_for(coalesce_delay);
        }
    }
}

void SdlConsole::request_stop() {
    keys_.stop();
}

void SdlConsole::pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: request_stop(); break;
            case SDL_KEYDOWN: handle_key(event.key.keysym); break;
            case SDL_VIDEOEXPOSE: force_redraw_ = true; break;
            case SDL_ACTIVEEVENT:
                // Repeat only while focused: a key held when the focus leaves
                // would otherwise go on repeating, as its release never arrives.
                if (event.active.state & SDL_APPINPUTFOCUS) {
                    if (event.active.gain)
                        SDL_EnableKeyRepeat(repeat_delay_ms, repeat_interval_ms);
                    else
                        SDL_EnableKeyRepeat(0, 0);
                }
                break;
            default: break;
        }
    }
}

void SdlConsole::handle_key(const SDL_keysym& key) {
    KeyMeaning meaning = translate_key(key);
    switch (meaning.action) {
        case KeyAction::code: keys_.press(std::move(meaning.code)); break;
        case KeyAction::press_only: keys_.press(std::nullopt); break;
        case KeyAction::toggle_fullscreen:
            if (screen_ != nullptr && SDL_WM_ToggleFullScreen(screen_)) {
                fullscreen_ = !fullscreen_;
                force_redraw_ = true;
            }
            break;
        case KeyAction::pause: keys_.suspend(); break;
        case KeyAction::brk: request_stop(); break;
    }
}

bool SdlConsole::open_window(int rows) {
    const int width = ScreenPage::columns * glyph_width;
    const int height = rows * glyph_height;
    Uint32 flags = SDL_SWSURFACE | (fullscreen_ ? SDL_FULLSCREEN : 0);
    screen_ = SDL_SetVideoMode(width, height, 32, flags);
    if (screen_ == nullptr) {
        std::fprintf(stderr, "adventure: cannot open a %dx%d window: %s\n", width, height,
                     SDL_GetError());
        std::lock_guard lock(page_mutex_);
        exit_status_ = 1;
        return false;
    }
    for (std::size_t i = 0; i < palette.size(); ++i)
        pixel_[i] = SDL_MapRGB(screen_->format, palette[i].r, palette[i].g, palette[i].b);
    shown_rows_ = rows;
    return true;
}

void SdlConsole::draw_cell(int row, int column, const Cell& cell) {
    auto* base = static_cast<Uint8*>(screen_->pixels);
    const Uint32 fg = pixel_[cell.foreground & 15];
    const Uint32 bg = pixel_[cell.background & 15];
    const std::uint8_t* glyph = &font_8x16[cell.glyph * glyph_height];
    for (int y = 0; y < glyph_height; ++y) {
        auto* line =
            reinterpret_cast<Uint32*>(base + ((row - 1) * glyph_height + y) * screen_->pitch) +
            (column - 1) * glyph_width;
        const std::uint8_t bits = glyph[y];
        for (int x = 0; x < glyph_width; ++x) line[x] = (bits & (0x80 >> x)) ? fg : bg;
    }
}

// Copies the page under one short lock and draws only the cells that differ
// from the last frame, so a still screen costs nothing.
void SdlConsole::redraw() {
    std::array<Cell, ScreenPage::columns * ScreenPage::max_rows> cells;
    int rows = 0;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(page_mutex_);
        generation = page_.generation();
        // Until the page is first written there is nothing to show, and the
        // window stays closed: it opens with the game's first screen.
        if (generation == shown_generation_ && !force_redraw_) return;
        cells = page_.cells();
        rows = page_.rows();
    }
    bool full = force_redraw_;
    force_redraw_ = false;
    if (screen_ == nullptr || rows != shown_rows_) {
        if (!open_window(rows)) {
            request_stop();
            shown_generation_ = generation;
            return;
        }
        full = true;
    }

    if (SDL_MUSTLOCK(screen_) && SDL_LockSurface(screen_) < 0) return;
    std::array<SDL_Rect, ScreenPage::max_rows> dirty{};
    int dirty_count = 0;
    for (int row = 1; row <= rows; ++row) {
        int first = 0, last = 0;
        for (int column = 1; column <= ScreenPage::columns; ++column) {
            const std::size_t i = (row - 1) * ScreenPage::columns + (column - 1);
            if (!full && cells[i] == shown_[i]) continue;
            draw_cell(row, column, cells[i]);
            if (first == 0) first = column;
            last = column;
        }
        if (first != 0) {
            dirty[dirty_count++] = SDL_Rect{static_cast<Sint16>((first - 1) * glyph_width),
                                            static_cast<Sint16>((row - 1) * glyph_height),
                                            static_cast<Uint16>((last - first + 1) * glyph_width),
                                            static_cast<Uint16>(glyph_height)};
        }
    }
    if (SDL_MUSTLOCK(screen_)) SDL_UnlockSurface(screen_);
    if (dirty_count > 0) SDL_UpdateRects(screen_, dirty_count, dirty.data());
    shown_ = cells;
    shown_generation_ = generation;
}

}  // namespace

int run_sdl_console(GameRoutine game) {
    // Without a window system, SDL would fall back to drawing into the
    // terminal; that is no window, so insist on X11 unless the user chose.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        std::fprintf(stderr, "adventure: cannot start: no window system available (%s)\n",
                     SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        SdlConsole console;
        status = console.run(game);
    }
    SDL_Quit();
    return status;
}

}  // namespace console
