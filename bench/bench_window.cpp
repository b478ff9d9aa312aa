// Measures running windows from outside, through the X server they draw on,
// side by side: CPU use and redraws while idle (over one and the same span),
// the time from a key to the frame that shows it (the presses interleaved
// between the windows at random phases), and peak memory. Prints a small
// table; fails only when it cannot measure at all.
//
//   bench_window PRESSES IDLE_SECONDS LABEL=PID:WINDOW...
//
// Each window must show entry 1 or 2 of the game's main menu highlighted (or
// draw the same change, as bare_window does), move it with Up and Down, and
// lie where no other window covers its centre: with no window manager, the
// keyboard follows the pointer, which is moved over a window before its keys.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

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
// Between damage reports, the pixels are read this often all the same, so
// that a drawing the server did not report is still seen.
constexpr auto recheck_every = 5ms;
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

// CPU time of all the process's threads so far, in seconds, to the
// nanosecond (the clock ticks of /proc/PID/stat are 10 ms, too coarse for an
// idle process). A thread that ends in between takes its share with it.
std::optional<double> cpu_seconds(int pid) {
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    if (error) return std::nullopt;
    long long ns = 0;
    for (const auto& task : tasks) {
        std::ifstream in(task.path() / "schedstat");
        long long on_cpu = 0;
        if (in >> on_cpu) ns += on_cpu;
    }
    return static_cast<double>(ns) / 1e9;
}

bool running(int pid) {
    return std::filesystem::exists("/proc/" + std::to_string(pid));
}

std::optional<long> peak_rss_kb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return std::nullopt;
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

void add_descendants(Display* dpy, Window win, std::vector<Window>& out) {
    for (Window child : children_of(dpy, win)) {
        out.push_back(child);
        add_descendants(dpy, child, out);
    }
}

// One window measured, and what was measured of it.
struct Target {
    std::string label;
    int pid = 0;
    Window top = 0;
    int pointer_x = 0, pointer_y = 0;  // its centre, on the root window

    double idle_cpu_share = 0;
    long idle_redraws = -1;  // -1: no window of it reported the drawing of a key
    std::vector<double> latencies;
    int lost = 0;
    std::optional<long> peak_kb;
};

// One damage object per window; each report is one redraw (the region is
// emptied after each, so the next drawing reports again).
struct Watch {
    Window window;
    std::size_t target;
    Damage damage;
    long reports = 0;
};

class DamageCounter {
public:
    DamageCounter(Display* dpy, int event_base) : dpy_(dpy), event_base_(event_base) {}

    void watch(Window win, std::size_t target) {
        watches_.push_back({win, target, XDamageCreate(dpy_, win, XDamageReportNonEmpty)});
    }

    // Handles the events that come until `deadline`.
    void pump_until(Clock::time_point deadline) { wait_for_drawing(no_target, deadline); }

    void pump() { pump_until(Clock::now()); }

    // Handles the events that come until one reports a drawing on `target`'s
    // windows (true) or `deadline` passes (false).
    bool wait_for_drawing(std::size_t target, Clock::time_point deadline) {
        for (;;) {
            bool drawn = false;
            while (XPending(dpy_) > 0) drawn = handle_next() == target || drawn;
            if (drawn) return true;
            const auto left = deadline - Clock::now();
            if (left <= 0s) return false;
            pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            poll(&fd, 1, static_cast<int>(ms));
        }
    }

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
    static constexpr std::size_t no_target = -1;

    // The target the event reported a drawing of, or no_target.
    std::size_t handle_next() {
        XEvent event;
        XNextEvent(dpy_, &event);
        if (event.type != event_base_ + XDamageNotify) return no_target;
        const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
        for (auto& w : watches_) {
            if (w.damage != notify.damage) continue;
            ++w.reports;
            XDamageSubtract(dpy_, w.damage, None, None);
            return w.target;
        }
        return no_target;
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

int current_entry(Display* dpy, const Target& target) {
    const auto limit = Clock::now() + lost_after;
    while (Clock::now() < limit) {
        const int entry = highlighted_entry(dpy, target.top);
        if (entry == 1 || entry == 2) return entry;
    }
    fail(target.label + ": the highlight is on neither of menu entries 1 and 2");
}

// When the window of target number `t` first shows entry `wanted` alone:
// its pixels are read at each report of a drawing on it (and every few ms
// besides); nothing when `limit` passes first.
std::optional<Clock::time_point> wait_for_entry(Display* dpy, DamageCounter& damage,
                                                const std::vector<Target>& targets, std::size_t t,
                                                int wanted, Clock::time_point limit) {
    for (;;) {
        if (highlighted_entry(dpy, targets[t].top) == wanted) return Clock::now();
        const auto now = Clock::now();
        if (now >= limit) return std::nullopt;
        damage.wait_for_drawing(t, std::min(limit, now + recheck_every));
    }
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

// Moves the pointer to root coordinates (x, y); returns the top-level window
// under it (None for the root itself).
Window move_pointer(Display* dpy, int x, int y) {
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
    XSync(dpy, False);
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
    unsigned mask = 0;
    XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &root_x, &root_y, &win_x, &win_y,
                  &mask);
    return child;
}

Target parse_target(const std::string& arg) {
    const auto equals = arg.find('=');
    const auto colon = arg.find(':', equals == std::string::npos ? 0 : equals);
    if (equals == std::string::npos || colon == std::string::npos)
        fail("a window is LABEL=PID:WINDOW, not " + arg);
    Target target;
    target.label = arg.substr(0, equals);
    target.pid = std::atoi(arg.c_str() + equals + 1);
    target.top = std::strtoul(arg.c_str() + colon + 1, nullptr, 0);
    if (target.pid <= 0 || target.top == 0) fail("bad window " + arg);
    if (!running(target.pid)) fail("no process " + std::to_string(target.pid));
    return target;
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

template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// One row of the table: a name, then one cell per target.
template <typename Cell>
void print_row(const char* name, const std::vector<Target>& targets, Cell cell) {
    std::string line = format("%-22s", name);
    for (const auto& target : targets) line += format(" %-17s", cell(target).c_str());
    line.erase(line.find_last_not_of(' ') + 1);
    std::printf("%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) fail("usage: bench_window PRESSES IDLE_SECONDS LABEL=PID:WINDOW...");
    const int presses = std::atoi(argv[1]);
    const double idle_seconds = std::atof(argv[2]);
    if (presses <= 0 || idle_seconds <= 0) fail("bad arguments");
    std::vector<Target> targets;
    for (int i = 3; i < argc; ++i) targets.push_back(parse_target(argv[i]));

    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) fail("cannot open the display");
    XSetErrorHandler(x_error_handler);
    int xtest_event = 0, xtest_error = 0, xtest_major = 0, xtest_minor = 0;
    if (!XTestQueryExtension(dpy, &xtest_event, &xtest_error, &xtest_major, &xtest_minor))
        fail("the X server has no XTEST");
    int damage_event = 0, damage_error = 0;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error))
        fail("the X server has no DAMAGE");

    DamageCounter damage(dpy, damage_event);
    for (std::size_t t = 0; t < targets.size(); ++t) {
        auto& target = targets[t];
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(dpy, target.top, &attributes) ||
            attributes.map_state != IsViewable)
            fail(target.label + ": its window is not on the screen");
        Window child = 0;
        XTranslateCoordinates(dpy, target.top, DefaultRootWindow(dpy), attributes.width / 2,
                              attributes.height / 2, &target.pointer_x, &target.pointer_y, &child);
        if (move_pointer(dpy, target.pointer_x, target.pointer_y) != target.top)
            fail(target.label + ": another window covers its centre");
        // SDL draws into an untitled child; watch every window of it so
        // that the one that is drawn into is among them.
        std::vector<Window> windows{target.top};
        add_descendants(dpy, target.top, windows);
        for (Window w : windows) damage.watch(w, t);
    }
    Keyboard keyboard(dpy);

    // 1 and 2: idle, all side by side over one span, the pointer over none
    // of them (when a corner of the screen is free).
    const Screen* screen = DefaultScreenOfDisplay(dpy);
    move_pointer(dpy, screen->width - 1, screen->height - 1);
    damage.pump_until(Clock::now() + settle_time);
    damage.reset();
    const auto idle_start = Clock::now();
    std::vector<std::optional<double>> cpu_start;
    for (const auto& target : targets) cpu_start.push_back(cpu_seconds(target.pid));
    damage.pump_until(idle_start + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(idle_seconds)));
    const auto idle_end = Clock::now();
    const double idle_wall = std::chrono::duration<double>(idle_end - idle_start).count();
    for (std::size_t t = 0; t < targets.size(); ++t) {
        const auto cpu_end = cpu_seconds(targets[t].pid);
        if (!cpu_start[t] || !cpu_end) fail(targets[t].label + " ended during the idle measure");
        targets[t].idle_cpu_share = (*cpu_end - *cpu_start[t]) / idle_wall;
    }
    std::vector<long> idle_reports;
    for (const auto& w : damage.watches()) idle_reports.push_back(w.reports);

    // A key press must be seen as damage, or an idle count of 0 means
    // nothing. The idle count is that of a window the press's frame was
    // reported on; a window's damage includes its children's, so the deepest
    // one (last in the list) is the one drawn into.
    for (std::size_t t = 0; t < targets.size(); ++t) {
        auto& target = targets[t];
        move_pointer(dpy, target.pointer_x, target.pointer_y);
        damage.reset();
        const int entry = current_entry(dpy, target);
        keyboard.tap(keyboard.toward_other(entry));
        if (!wait_for_entry(dpy, damage, targets, t, 3 - entry, Clock::now() + lost_after))
            fail(target.label +
                 ": a key press changed nothing on the screen: does the window get the keys?");
        damage.pump_until(Clock::now() + 100ms);
        for (std::size_t i = 0; i < damage.watches().size(); ++i) {
            if (damage.watches()[i].target == t && damage.watches()[i].reports > 0)
                target.idle_redraws = idle_reports[i];
        }
    }

    // 3: key to screen, the presses of all windows shuffled together.
    std::mt19937 random(std::random_device{}());
    std::vector<std::size_t> order;
    for (std::size_t t = 0; t < targets.size(); ++t) order.insert(order.end(), presses, t);
    std::shuffle(order.begin(), order.end(), random);
    std::uniform_real_distribution<double> phase(0.0, max_phase_ms);
    std::size_t pointer_on = targets.size() - 1;  // where the checks above left it
    for (std::size_t t : order) {
        auto& target = targets[t];
        if (t != pointer_on) move_pointer(dpy, target.pointer_x, target.pointer_y);
        pointer_on = t;
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(phase(random)));
        damage.pump();
        const int entry = current_entry(dpy, target);
        const auto sent = keyboard.tap(keyboard.toward_other(entry));
        if (const auto seen = wait_for_entry(dpy, damage, targets, t, 3 - entry, sent + lost_after))
            target.latencies.push_back(ms_between(sent, *seen));
        else
            ++target.lost;
        if (!running(target.pid)) fail(target.label + " ended during the key presses");
    }

    // 4: peak memory.
    for (auto& target : targets) target.peak_kb = peak_rss_kb(target.pid);

    std::printf("%d presses each, interleaved at random phases; idle %.1f s side by side\n\n",
                presses, idle_wall);
    print_row("", targets, [](const Target& t) { return t.label; });
    const auto latency = [](double share) {
        return [share](const Target& t) {
            return t.latencies.empty() ? std::string("n/a")
                                       : format("%.1f ms", percentile(t.latencies, share));
        };
    };
    print_row("key to pixel median", targets, latency(0.5));
    print_row("key to pixel p90", targets, latency(0.9));
    print_row("key to pixel p99", targets, latency(0.99));
    print_row("presses lost", targets,
              [presses](const Target& t) { return format("%d/%d", t.lost, presses); });
    print_row(format("idle CPU (%.0f s)", idle_seconds).c_str(), targets,
              [](const Target& t) { return format("%.2f %%", 100.0 * t.idle_cpu_share); });
    print_row("redraws while idle", targets, [](const Target& t) {
        return t.idle_redraws < 0 ? std::string("n/a") : std::to_string(t.idle_redraws);
    });
    print_row("peak RSS", targets, [](const Target& t) {
        return t.peak_kb ? format("%.1f MiB", *t.peak_kb / 1024.0) : std::string("n/a");
    });

    XCloseDisplay(dpy);
    return 0;
}
