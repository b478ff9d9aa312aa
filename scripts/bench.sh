#!/bin/bash
# Measures the real program in a private Xvfb beside a bare SDL 1.2 window
# (bench/bare_window.cpp, the simplest loop: pump, redraw on change, sleep
# 16 ms), both on one screen: key-to-screen latency, idle CPU and redraws,
# peak memory. Prints a table; it fails only when it cannot measure at all.
# PRESSES and IDLE_SECONDS (default 300 and 10) change the run's length.
set -eu
cd "$(dirname "$0")/.."

fail() {
    echo "bench: $*" >&2
    exit 1
}

# Sets up and builds when needed (a no-op when all is up to date).
scripts/setup.sh >/dev/null

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
for program in bench_window bare_window; do
    [ -x "build/bench/$program" ] ||
        fail "build/bench/$program was not built (libxtst-dev and libxdamage-dev missing?)"
done

# The window tests' steps: a private Xvfb, the game in it at (0,0), the
# pointer over its window (no window manager: the keyboard follows the
# pointer).
ADVENTURE=build/adventure
XPROBE=build/tests/xprobe
. tests/window/lib.sh
trap 'exit 130' INT TERM

# Two 640x480 windows side by side.
XVFB_SCREEN=1920x1080x24 start_xvfb
start_game

# The bare window beside it. It ends with the X server, if not before.
SDL_VIDEO_WINDOW_POS=700,0 build/bench/bare_window >"$WORK/bare.log" 2>&1 &
BARE_PID=$!
BARE_WID=""
for _ in $(seq 100); do
    BARE_WID=$(xdotool search --all --pid "$BARE_PID" --name '^Untitled$' 2>/dev/null | head -1) || true
    [ -n "$BARE_WID" ] && break
    sleep 0.05
done
[ -n "$BARE_WID" ] || fail "no window of bare_window on $DISPLAY: $(cat "$WORK/bare.log")"

echo "adventure (pid $GAME_PID, window $WID) and bare_window (pid $BARE_PID, window $BARE_WID) on Xvfb $DISPLAY"
# On failure, lib.sh's fail shows the game's screen.
build/bench/bench_window "${PRESSES:-300}" "${IDLE_SECONDS:-10}" \
    "game=$GAME_PID:$WID" "bare SDL window=$BARE_PID:$BARE_WID" ||
    fail "bench_window could not measure"
kill "$BARE_PID" 2>/dev/null || true
