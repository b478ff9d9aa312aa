// Measures the running game from outside, through the X server it draws on:
// CPU use and redraws of the idle main menu, the time from a key to the frame
// that shows it, and peak memory. Prints a small table; fails only when it
// cannot measure at all.
//
//   bench_window PID [PRESSES [IDLE_SECONDS]]
//
// The game must be on the main menu with entry 1 or 2 highlighted, and hold
// the keyboard (the pointer over its window, when no window manager runs).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* window_title = "Untitled";
// Menu entries 1 and 2 are at rows 10 and 12 from column 30; the first eight
// cells of each are enough to see which one is highlighted.
constexpr int cell_width = 8;
constexpr int cell_height = 16;
constexpr int probe_x = (30 - 1) * cell_width;
constexpr int probe_y = (10 - 1) * cell_height;
constexpr int probe_width = 8 * cell_width;
constexpr int probe_height = 3 * cell_height;  // rows 10 to 12
constexpr unsigned long highlight_rgb = 0x00aa00;

constexpr auto settle_time = 1s;
constexpr auto lost_after = 1s;
// SDL takes a release and a press of one key closer than 2 ms for X's
// autorepeat and drops both.
constexpr auto same_key_gap = 10ms;
constexpr double max_phase_ms = 20.0;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "bench_window: %s\n", why.c_str());
    std::exit(2);
}

int x_error_handler(Display*, XErrorEvent* error) {
    char text[128];
    XGetErrorText(error->display, error->error_code, text, sizeof text);
    fail(std::string("X error: ") + text);
}

// utime + stime of the whole process, in clock ticks.
std::optional<long long> cpu_ticks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // The command name may hold spaces; the fields after it do not.
    const auto end = line.rfind(')');
    if (end == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // Fields 3 to 13 precede utime (14) and stime (15).
    for (int i = 3; i <= 13; ++i) fields >> field;
    if (!(fields >> utime >> stime)) return std::nullopt;
    return utime + stime;
}

std::optional<long> peak_rss_kb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return std::nullopt;
}

bool viewable(Display* dpy, Window win) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(dpy, win, &attributes) && attributes.map_state == IsViewable;
}

std::vector<Window> children_of(Display* dpy, Window win) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(dpy, win, &root, &parent, &children, &count)) {
        result.assign(children, children + count);
        if (children != nullptr) XFree(children);
    }
    return result;
}

Window find_named(Display* dpy, Window win, const char* name) {
    char* found = nullptr;
    if (XFetchName(dpy, win, &found) && found != nullptr) {
        const bool match = std::strcmp(found, name) == 0;
        XFree(found);
        if (match && viewable(dpy, win)) return win;
    }
    for (Window child : children_of(dpy, win)) {
        if (Window hit = find_named(dpy, child, name)) return hit;
    }
    return 0;
}

void add_descendants(Display* dpy, Window win, std::vector<Window>& out) {
    for (Window child : children_of(dpy, win)) {
        out.push_back(child);
        add_descendants(dpy, child, out);
    }
}

// One damage object per window; each report is one redraw (the region is
// emptied after each, so the next drawing reports again).
struct Watch {
    Window window;
    Damage damage;
    long reports = 0;
};

class DamageCounter {
public:
    DamageCounter(Display* dpy, int event_base) : dpy_(dpy), event_base_(event_base) {}

    void watch(Window win) {
        watches_.push_back({win, XDamageCreate(dpy_, win, XDamageReportNonEmpty)});
    }

    // Handles the events that come until `deadline`.
    void pump_until(Clock::time_point deadline) {
        for (;;) {
            while (XPending(dpy_) > 0) handle_next();
            const auto left = deadline - Clock::now();
            if (left <= 0s) return;
            pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            poll(&fd, 1, static_cast<int>(ms));
        }
    }

    void pump() { pump_until(Clock::now()); }

    // Forgets what was drawn so far.
    void reset() {
        XSync(dpy_, False);
        pump();
        for (auto& w : watches_) {
            XDamageSubtract(dpy_, w.damage, None, None);
            w.reports = 0;
        }
        XSync(dpy_, False);
    }

    const std::vector<Watch>& watches() const { return watches_; }

private:
    void handle_next() {
        XEvent event;
        XNextEvent(dpy_, &event);
        if (event.type != event_base_ + XDamageNotify) return;
        const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
        for (auto& w : watches_) {
            if (w.damage != notify.damage) continue;
            ++w.reports;
            XDamageSubtract(dpy_, w.damage, None, None);
        }
    }

    Display* dpy_;
    int event_base_;
    std::vector<Watch> watches_;
};

// Which of menu entries 1 and 2 is highlighted: 1, 2, 0 for neither, 3 for
// both (a frame caught between the two).
int highlighted_entry(Display* dpy, Window win) {
    XImage* image =
        XGetImage(dpy, win, probe_x, probe_y, probe_width, probe_height, AllPlanes, ZPixmap);
    if (image == nullptr) fail("cannot read the window's pixels");
    const unsigned long mask = image->red_mask | image->green_mask | image->blue_mask;
    auto lit = [&](int top) {
        for (int y = top; y < top + cell_height; ++y)
            for (int x = 0; x < probe_width; ++x)
                if ((XGetPixel(image, x, y) & mask) == highlight_rgb) return true;
        return false;
    };
    const int result = (lit(0) ? 1 : 0) | (lit(2 * cell_height) ? 2 : 0);
    XDestroyImage(image);
    return result;
}

// Waits until entry `target` alone is highlighted; false when `limit` passes.
bool wait_for_entry(Display* dpy, Window win, int target, Clock::time_point limit) {
    while (Clock::now() < limit) {
        if (highlighted_entry(dpy, win) == target) return true;
    }
    return false;
}

class Keyboard {
public:
    explicit Keyboard(Display* dpy)
        : dpy_(dpy), down_(XKeysymToKeycode(dpy, XK_Down)), up_(XKeysymToKeycode(dpy, XK_Up)) {
        if (down_ == 0 || up_ == 0) fail("no key codes for Up and Down");
    }

    // The key that moves the highlight from `entry` to the other one.
    KeyCode toward_other(int entry) const { return entry == 1 ? down_ : up_; }

    // Presses and releases `code`; returns when it was sent.
    Clock::time_point tap(KeyCode code) {
        auto& last = code == down_ ? last_down_ : last_up_;
        const auto earliest = last + same_key_gap;
        if (Clock::now() < earliest) std::this_thread::sleep_until(earliest);
        const auto sent = Clock::now();
        XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
        XFlush(dpy_);
        last = Clock::now();
        return sent;
    }

private:
    Display* dpy_;
    KeyCode down_, up_;
    Clock::time_point last_down_{}, last_up_{};
};

int current_entry(Display* dpy, Window win) {
    const auto limit = Clock::now() + lost_after;
    while (Clock::now() < limit) {
        const int entry = highlighted_entry(dpy, win);
        if (entry == 1 || entry == 2) return entry;
    }
    fail("the highlight is on neither of menu entries 1 and 2");
}

double percentile(std::vector<double> sorted, double share) {
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank.
    const auto rank = static_cast<std::size_t>(std::ceil(share * sorted.size()));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) fail("usage: bench_window PID [PRESSES [IDLE_SECONDS]]");
    const int pid = std::atoi(argv[1]);
    const int presses = argc > 2 ? std::atoi(argv[2]) : 300;
    const double idle_seconds = argc > 3 ? std::atof(argv[3]) : 10.0;
    if (pid <= 0 || presses <= 0 || idle_seconds <= 0) fail("bad arguments");
    if (!cpu_ticks(pid)) fail("no process " + std::to_string(pid));

    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) fail("cannot open the display");
    XSetErrorHandler(x_error_handler);
    int xtest_event = 0, xtest_error = 0, xtest_major = 0, xtest_minor = 0;
    if (!XTestQueryExtension(dpy, &xtest_event, &xtest_error, &xtest_major, &xtest_minor))
        fail("the X server has no XTEST");
    int damage_event = 0, damage_error = 0;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error))
        fail("the X server has no DAMAGE");

    const Window top = find_named(dpy, DefaultRootWindow(dpy), window_title);
    if (top == 0) fail(std::string("no visible window named ") + window_title);
    // SDL draws into an untitled child; watch every window of the game's so
    // that the one that is drawn into is among them.
    std::vector<Window> windows{top};
    add_descendants(dpy, top, windows);
    DamageCounter damage(dpy, damage_event);
    for (Window w : windows) damage.watch(w);
    Keyboard keyboard(dpy);

    // 1 and 2: the idle main menu.
    damage.pump_until(Clock::now() + settle_time);
    damage.reset();
    const auto idle_start = Clock::now();
    const auto ticks_start = cpu_ticks(pid);
    damage.pump_until(idle_start + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(idle_seconds)));
    const auto ticks_end = cpu_ticks(pid);
    const auto idle_end = Clock::now();
    if (!ticks_start || !ticks_end) fail("the game ended during the idle measure");
    const double idle_wall = std::chrono::duration<double>(idle_end - idle_start).count();
    const double cpu_share = static_cast<double>(*ticks_end - *ticks_start) /
                             static_cast<double>(sysconf(_SC_CLK_TCK)) / idle_wall;
    std::vector<long> idle_reports;
    for (const auto& w : damage.watches()) idle_reports.push_back(w.reports);

    // A key press must be seen as damage, or an idle count of 0 means nothing.
    damage.reset();
    {
        const int entry = current_entry(dpy, top);
        keyboard.tap(keyboard.toward_other(entry));
        if (!wait_for_entry(dpy, top, 3 - entry, Clock::now() + lost_after))
            fail("a key press changed nothing on the screen: does the window have the keyboard?");
        damage.pump_until(Clock::now() + 100ms);
    }
    // The idle count is that of a window the press's frame was reported on;
    // a window's damage includes its children's, so the deepest one (last in
    // the list) is the one drawn into.
    long idle_redraws = -1;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < damage.watches().size(); ++i) {
        if (damage.watches()[i].reports == 0) continue;
        idle_redraws = idle_reports[i];
        drawn = i;
    }

    // 3: key to screen.
    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<double> phase(0.0, max_phase_ms);
    std::vector<double> latencies;
    int lost = 0;
    for (int i = 0; i < presses; ++i) {
        damage.pump();
        const int entry = current_entry(dpy, top);
        const auto sent = keyboard.tap(keyboard.toward_other(entry));
        const auto limit = sent + lost_after;
        bool seen = false;
        while (!seen && Clock::now() < limit) seen = highlighted_entry(dpy, top) == 3 - entry;
        if (seen)
            latencies.push_back(ms_between(sent, Clock::now()));
        else
            ++lost;
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(phase(random)));
        if (!cpu_ticks(pid)) fail("the game ended during the key presses");
    }

    // 4: peak memory.
    const auto peak_kb = peak_rss_kb(pid);

    std::printf("Idle main menu, %.1f s\n", idle_wall);
    std::printf("  CPU use                 %6.2f %% of one core\n", 100.0 * cpu_share);
    if (idle_redraws >= 0)
        std::printf(
            "  frames redrawn          %6.2f per second (%ld damage reports on the drawn window 0x%lx)\n",
            static_cast<double>(idle_redraws) / idle_wall, idle_redraws,
            damage.watches()[drawn].window);
    else
        std::printf("  frames redrawn             n/a (a key press drew no damage report)\n");
    std::printf("Key to screen, %d presses at random phases\n", presses);
    if (!latencies.empty()) {
        std::printf("  median                  %6.2f ms\n", percentile(latencies, 0.5));
        std::printf("  99th percentile         %6.2f ms\n", percentile(latencies, 0.99));
    } else {
        std::printf("  median, 99th percentile    n/a\n");
    }
    std::printf("  lost (no change in 1 s) %6d\n", lost);
    if (peak_kb)
        std::printf("Peak resident memory      %6.2f MiB (VmHWM)\n", *peak_kb / 1024.0);
    else
        std::printf("Peak resident memory         n/a\n");

    XCloseDisplay(dpy);
    return 0;
}
