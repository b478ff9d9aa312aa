#include "sdl_console.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

#include "console_core.h"
#include "font.h"
#include "palette.h"
#include "process.h"
#include "screen_page.h"
#include "sdl_keys.h"

namespace console {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The display thread pumps at least this often even when nothing happens,
// and while a key is held.
constexpr auto pump_interval = 16ms;
constexpr auto repeat_delay = 500ms;
constexpr auto repeat_interval = 30ms;
// Once the program is ending, the time it may take before it is ended at once.
constexpr auto end_grace = 1000ms;
constexpr const char* window_title = "Untitled";

// ---- What signal handlers and Xlib's error handler may reach ----

volatile std::sig_atomic_t signalled = 0;
int signal_wake_fd = -1;
Watchdog* signal_watchdog = nullptr;

extern "C" void on_end_signal(int) {
    const int saved_errno = errno;
    signalled = 1;
    if (signal_watchdog != nullptr) signal_watchdog->arm();
    if (signal_wake_fd >= 0) {
        const char byte = 's';
        [[maybe_unused]] auto ignored = write(signal_wake_fd, &byte, 1);
    }
    errno = saved_errno;
}

bool signal_is_default(int sig) {
    struct sigaction current {};
    return sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

void catch_end_signal(int sig) {
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

// Xlib calls its error handler on the thread that made the failing request,
// which is always the display thread.
int (*sdl_x_error_handler)(Display*, XErrorEvent*) = nullptr;
bool window_destroyed = false;

extern "C" int on_x_error(Display* display, XErrorEvent* error) {
    // Once another client has destroyed the window, requests on it fail on
    // their way out; the program is ending anyway.
    if (window_destroyed) return 0;
    return sdl_x_error_handler != nullptr ? sdl_x_error_handler(display, error) : 0;
}

void end_at_once() {
    const char line[] = "adventure: the window system does not answer; ending at once\n";
    [[maybe_unused]] auto ignored = write(2, line, sizeof line - 1);
    _exit(1);
}

// The program thread's way to wake the display thread from its poll().
class WakePipe {
public:
    WakePipe() {
        if (pipe(fds_) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
        for (int fd : fds_) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    ~WakePipe() {
        close(fds_[0]);
        close(fds_[1]);
    }
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    // A full pipe already holds a wake-up, so a failed write loses nothing.
    void wake() const {
        const char byte = 'w';
        [[maybe_unused]] auto ignored = write(fds_[1], &byte, 1);
    }
    void drain() const {
        char buffer[64];
        while (read(fds_[0], buffer, sizeof buffer) > 0) {
        }
    }
    int read_end() const { return fds_[0]; }
    int write_end() const { return fds_[1]; }

private:
    int fds_[2] = {-1, -1};
};

// The display thread: the window, the event pump and the drawing. It is the
// only thread that touches SDL or the X connection, since Debian's SDL 1.2
// leaves Xlib unlocked.
class SdlConsole {
public:
    SdlConsole();
    int run(GameRoutine game);
    int wake_fd() const { return wake_.write_end(); }

private:
    void display_loop();
    void sleep_until_something_happens();
    void pump_events();
    void key_down(const SDL_keysym& key);
    void act_on(const KeyMeaning& meaning);
    void repeat_held_key();
    bool still_down(const SDL_keysym& key);
    void watch_for_destruction();
    bool is_our_window(Window window) const {
        return window != 0 && (window == wm_window_ || window == sdl_window_);
    }

    void redraw();
    bool open_window(int rows);
    void draw_cell(int row, int column, const Cell& cell);

    WakePipe wake_;
    ConsoleCore core_;

    Display* x_display_ = nullptr;
    Window wm_window_ = 0;   // the top-level window
    Window sdl_window_ = 0;  // SDL's child window, which it draws in
    SDL_Surface* screen_ = nullptr;
    bool fullscreen_ = false;
    bool force_redraw_ = false;
    Frame latest_;  // the newest frame taken from the program side
    std::array<Cell, ScreenPage::columns * ScreenPage::max_rows> shown_{};
    int shown_rows_ = 0;
    std::array<Uint32, 16> pixel_{};

    // The key being held, for the console's own key repeat.
    struct HeldKey {
        SDL_keysym key;
        Clock::time_point next;
    };
    std::optional<HeldKey> held_;
};

SdlConsole::SdlConsole() : core_([this] { wake_.wake(); }) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11)
        x_display_ = info.info.x11.display;
}

int SdlConsole::run(GameRoutine game) {
    SDL_WM_SetCaption(window_title, window_title);
    SDL_EnableUNICODE(1);
    // SDL's own repeat is off: a key whose release never reaches the window
    // would repeat without end. The console repeats keys itself.
    SDL_EnableKeyRepeat(0, 0);
    // Every X event also comes as SDL_SYSWMEVENT: the only way to learn that
    // another client destroyed the window.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);

    if (core_.start(game)) display_loop();
    core_.stop_and_join();
    return core_.exit_status();
}

void SdlConsole::display_loop() {
    while (!core_.program_done()) {
        if (signalled) core_.request_stop();
        pump_events();
        repeat_held_key();
        // Once the program is stopping, nothing new is worth showing.
        if (!core_.keys().stopped()) redraw();
        // Drawing can read events into Xlib's queue without the socket
        // showing them: handle those before sleeping.
        if (x_display_ != nullptr && XEventsQueued(x_display_, QueuedAlready) > 0) continue;
        sleep_until_something_happens();
    }
}

// Sleeps until an X event arrives, the program side has a new frame or the
// program is over, or it is time to pump or repeat a held key.
void SdlConsole::sleep_until_something_happens() {
    auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(pump_interval);
    if (held_) {
        const auto until_repeat =
            std::chrono::ceil<std::chrono::milliseconds>(held_->next - Clock::now());
        timeout = std::clamp(until_repeat, 0ms, timeout);
    }
    std::array<pollfd, 2> fds{};
    fds[0] = {wake_.read_end(), POLLIN, 0};
    nfds_t count = 1;
    if (x_display_ != nullptr) fds[count++] = {ConnectionNumber(x_display_), POLLIN, 0};
    poll(fds.data(), count, static_cast<int>(timeout.count()));
    wake_.drain();
}

void SdlConsole::pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: core_.request_stop(); break;
            case SDL_KEYDOWN: key_down(event.key.keysym); break;
            case SDL_KEYUP:
                if (held_ && held_->key.sym == event.key.keysym.sym) held_.reset();
                break;
            case SDL_VIDEOEXPOSE: force_redraw_ = true; break;
            case SDL_ACTIVEEVENT:
                if ((event.active.state & SDL_APPINPUTFOCUS) && !event.active.gain) held_.reset();
                break;
            case SDL_SYSWMEVENT:
                if (event.syswm.msg->event.xevent.type == DestroyNotify &&
                    is_our_window(event.syswm.msg->event.xevent.xdestroywindow.window)) {
                    window_destroyed = true;
                    core_.request_stop();
                }
                break;
            default: break;
        }
    }
}

void SdlConsole::key_down(const SDL_keysym& key) {
    const KeyMeaning meaning = translate_key(key);
    act_on(meaning);
    if (meaning.repeats)
        held_ = HeldKey{key, Clock::now() + repeat_delay};
    else if (!meaning.modifier_or_lock)
        held_.reset();
}

void SdlConsole::act_on(const KeyMeaning& meaning) {
    switch (meaning.action) {
        case KeyAction::code: core_.keys().press(meaning.code); break;
        case KeyAction::press_only: core_.keys().press(std::nullopt); break;
        case KeyAction::toggle_fullscreen:
            if (screen_ != nullptr && SDL_WM_ToggleFullScreen(screen_)) {
                fullscreen_ = !fullscreen_;
                force_redraw_ = true;
            }
            break;
        case KeyAction::pause: core_.keys().suspend(); break;
        case KeyAction::brk: core_.request_stop(); break;
    }
}

// A held key repeats after repeat_delay every repeat_interval, for as long as
// the X server says it is down: its release may go to another window.
void SdlConsole::repeat_held_key() {
    if (!held_) return;
    const auto now = Clock::now();
    if (now < held_->next) return;
    if (!still_down(held_->key)) {
        held_.reset();
        return;
    }
    act_on(translate_key(held_->key));
    held_->next += repeat_interval;
    if (held_->next < now) held_->next = now + repeat_interval;
}

bool SdlConsole::still_down(const SDL_keysym& key) {
    // SDL's X11 driver gives the X key code as the scan code.
    if (x_display_ == nullptr || key.scancode == 0) return true;
    char keys[32];
    XQueryKeymap(x_display_, keys);
    return (keys[key.scancode / 8] & (1 << (key.scancode % 8))) != 0;
}

// Asks the X server to report the destruction of the window SDL manages.
void SdlConsole::watch_for_destruction() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (x_display_ == nullptr || SDL_GetWMInfo(&info) != 1) return;
    wm_window_ = info.info.x11.wmwindow;
    sdl_window_ = info.info.x11.window;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x_display_, wm_window_, &attributes) == 0) return;
    XSelectInput(x_display_, wm_window_, attributes.your_event_mask | StructureNotifyMask);
}

bool SdlConsole::open_window(int rows) {
    const int width = ScreenPage::columns * glyph_width;
    const int height = rows * glyph_height;
    const bool first = screen_ == nullptr;
    Uint32 flags = SDL_SWSURFACE | (fullscreen_ ? SDL_FULLSCREEN : 0);
    screen_ = SDL_SetVideoMode(width, height, 32, flags);
    if (screen_ == nullptr) {
        core_.fail("cannot open a " + std::to_string(width) + "x" + std::to_string(height) +
                   " window: " + SDL_GetError());
        return false;
    }
    if (first) watch_for_destruction();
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

// Draws only the cells that differ from the last frame shown, so a still
// screen costs nothing. Until the game's first screen there is nothing to
// show, and the window stays closed.
void SdlConsole::redraw() {
    const bool fresh = core_.take_frame(latest_);
    if ((!fresh && !force_redraw_) || latest_.rows == 0) return;
    bool full = force_redraw_;
    force_redraw_ = false;
    if (screen_ == nullptr || latest_.rows != shown_rows_) {
        if (!open_window(latest_.rows)) return;
        full = true;
    }

    if (SDL_MUSTLOCK(screen_) && SDL_LockSurface(screen_) < 0) return;
    std::array<SDL_Rect, ScreenPage::max_rows> dirty{};
    int dirty_count = 0;
    for (int row = 1; row <= latest_.rows; ++row) {
        int first = 0, last = 0;
        for (int column = 1; column <= ScreenPage::columns; ++column) {
            const std::size_t i = (row - 1) * ScreenPage::columns + (column - 1);
            if (!full && latest_.cells[i] == shown_[i]) continue;
            draw_cell(row, column, latest_.cells[i]);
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
    shown_ = latest_.cells;
}

// Starts SDL, with what Xlib prints on a refused connection folded into one
// line. Returns false after that line when it cannot.
bool start_sdl() {
    // Without a window system, SDL would fall back to drawing into the
    // terminal; that is no window, so insist on X11 unless the user chose.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "x11", 1);
    // Otherwise the press that turns Caps Lock or Num Lock off comes as a
    // release, and would not count as a key.
    setenv("SDL_DISABLE_LOCK_KEYS", "1", 1);

    StderrCapture capture;
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) == 0;
    const std::string library_said = capture.finish();
    if (!started) {
        std::string line = "adventure: cannot start: no window system available (";
        line += SDL_GetError();
        if (!library_said.empty()) line += "; " + library_said;
        ConsoleCore::write_to_stderr(line + ")");
        return false;
    }
    if (!library_said.empty()) ConsoleCore::write_to_stderr(library_said);
    return true;
}

}  // namespace

int run_sdl_console(GameRoutine game) {
    reopen_closed_standard_descriptors();
    Watchdog watchdog(end_grace, end_at_once);
    try {
        watchdog.start();
    } catch (const std::system_error& e) {
        ConsoleCore::write_to_stderr(thread_failure_line(e));
        return 1;
    }

    // SDL turns SIGINT and SIGTERM into a quit, unless they were ignored at
    // start; the console takes them over the same way, so that they also end
    // a display thread stuck on a window system that no longer answers.
    const bool catch_int = signal_is_default(SIGINT);
    const bool catch_term = signal_is_default(SIGTERM);
    if (!start_sdl()) return 1;
    sdl_x_error_handler = XSetErrorHandler(on_x_error);

    int status = 1;
    try {
        SdlConsole console;
        signal_wake_fd = console.wake_fd();
        signal_watchdog = &watchdog;
        if (catch_int) catch_end_signal(SIGINT);
        if (catch_term) catch_end_signal(SIGTERM);
        status = console.run(game);
        signal_wake_fd = -1;
    } catch (const std::exception& e) {
        signal_wake_fd = -1;
        ConsoleCore::write_to_stderr(std::string("adventure: ") + e.what());
    }
    // SDL_Quit waits for the X server, which may no longer answer.
    watchdog.arm();
    SDL_Quit();
    watchdog.finish();
    signal_watchdog = nullptr;  // it goes with this scope
    return status;
}

}  // namespace console
