#!/bin/bash
# Measures the real program in a private Xvfb: idle CPU and redraws on the
# main menu, key-to-screen latency, peak memory. Prints figures; it fails only
# when it cannot measure at all.
# PRESSES and IDLE_SECONDS (default 300 and 10) change the run's length.
set -eu
cd "$(dirname "$0")/.."

fail() {
    echo "bench: $*" >&2
    exit 1
}

# Sets up and builds when needed (a no-op when all is up to date).
scripts/setup.sh >/dev/null

for tool in Xvfb xdpyinfo xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
[ -x build/bench/bench_window ] ||
    fail "build/bench/bench_window was not built (libxtst-dev and libxdamage-dev missing?)"

# The window tests' steps: a private Xvfb, the game in it, the pointer over
# its window (no window manager: the keyboard follows the pointer).
ADVENTURE=build/adventure
XPROBE=build/tests/xprobe
. tests/window/lib.sh
trap 'exit 130' INT TERM
start_xvfb
start_game

echo "adventure (pid $GAME_PID) on Xvfb $DISPLAY, 640x480 window $WID"
build/bench/bench_window "$GAME_PID" "${PRESSES:-300}" "${IDLE_SECONDS:-10}"
