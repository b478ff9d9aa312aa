// Looks at the game's window from outside, as a player would: reads the
// character grid back off the window's pixels, or asks the window to close
// the way a window manager does.
//
//   xprobe screen WINDOW   30 text rows, a line "--", 30 rows of colour map
//   xprobe close WINDOW    sends WM_DELETE_WINDOW
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "font.h"
#include "palette.h"

namespace {

constexpr int columns = 80;
constexpr int rows = 30;

// Returns the failure exit status, 2, so a caller can print the reason and leave in one statement.
int fail(const char* what) {
    std::fprintf(stderr, "xprobe: %s\n", what);
    return 2;
}

// Glyph bitmap -> character; printable ASCII wins over look-alikes.
std::map<std::string, char> glyph_index() {
    // The key is the glyph's 16 raw bytes, one per pixel row, so glyph zero bytes are part of it
    // and the length must be given explicitly.
    std::map<std::string, char> index;
    auto add = [&](int code) {
        std::string bits(reinterpret_cast<const char*>(&console::font_8x16[code * 16]), 16);
        index.emplace(bits, static_cast<char>(code));
    };
    // emplace keeps the first entry for a bitmap, so this pass must come before the full one: a
    // blank cell reads as a space even if other codes have blank glyphs too.
    for (int c = 32; c < 127; ++c) add(c);
    for (int c = 0; c < 256; ++c) add(c);
    return index;
}

int colour_index(unsigned long pixel, const XImage* image) {
    // Moves a channel down to bit 0 using the image's own mask, whatever the channel order. With
    // mask 0xff0000 the shift is 16 and the mask ends as 0xff, so pixel 0xaa5500 gives 0xaa.
    auto channel = [&](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<int>((pixel >> shift) & mask);
    };
    const int r = channel(image->red_mask), g = channel(image->green_mask),
              b = channel(image->blue_mask);
    for (std::size_t i = 0; i < console::palette.size(); ++i) {
        const auto& p = console::palette[i];
        if (p.r == r && p.g == g && p.b == b) return static_cast<int>(i);
    }
    return -1;
}

int screen(Display* dpy, Window win) {
    XImage* image = XGetImage(dpy, win, 0, 0, columns * 8, rows * 16, AllPlanes, ZPixmap);
    if (image == nullptr) return fail("cannot read the window's pixels");
    static const auto index = glyph_index();
    std::array<std::string, rows> text, colours;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            int fg = -1;
            std::string bits(16, '\0');
            bool odd = false;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const int c = colour_index(XGetPixel(image, col * 8 + x, row * 16 + y), image);
                    // Palette entry 0 counts as background; a pixel of another colour sets a glyph
                    // bit.
                    if (c == 0) continue;
                    if (fg != -1 && c != fg) odd = true;
                    fg = c;
                    // The leftmost pixel is the high bit, as in the font: lit pixels at x = 0 and
                    // x = 7 make 0x81.
                    bits[y] = static_cast<char>(bits[y] | (0x80 >> x));
                }
            }
            auto found = index.find(bits);
            char ch = odd || found == index.end() ? '?' : found->second;
            // Codes outside printable ASCII become '?', including those from 128 up, which are
            // negative where char is signed.
            if (ch < 32 || ch > 126) ch = '?';
            text[row] += ch;
            // One hex digit per cell gives the foreground's palette index, and '.' marks a cell
            // with nothing lit.
            colours[row] += fg < 0 ? '.' : "0123456789abcdef"[fg];
        }
    }
    XDestroyImage(image);
    for (const auto& line : text) std::printf("%s\n", line.c_str());
    std::printf("--\n");
    for (const auto& line : colours) std::printf("%s\n", line.c_str());
    return 0;
}

int close_window(Display* dpy, Window win) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = win;
    event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    // Format 32 makes the data travel as longs, which is why the atom goes into data.l.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the X server delivers the event to the client that created the
    // window.
    if (!XSendEvent(dpy, win, False, NoEventMask, &event)) return fail("cannot send the event");
    // Flushes the request and waits until the server has processed it, before main closes the
    // connection.
    XSync(dpy, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: xprobe screen|close WINDOW");
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return fail("cannot open the display");
    // Base 0 accepts the window id in decimal or in hex with a 0x prefix.
    const Window win = std::strtoul(argv[2], nullptr, 0);
    // An unknown command keeps this value, so it exits with the same status as other failures,
    // after the display is closed.
    int status = 2;
    if (std::strcmp(argv[1], "screen") == 0)
        status = screen(dpy, win);
    else if (std::strcmp(argv[1], "close") == 0)
        status = close_window(dpy, win);
    else
        fail("unknown command");
    XCloseDisplay(dpy);
    return status;
}
