#!/bin/sh
# Installs what the game and its tests need (when missing), then configures
# and builds. Shared by scripts/play.sh and scripts/test.sh.
#   BUILD_DIR         where to build (build)
#   CMAKE_EXTRA_ARGS  more arguments for cmake
set -eu
cd "$(dirname "$0")/.."

PACKAGES="g++ cmake make pkg-config libsdl1.2-dev console-data gzip \
libgtest-dev libx11-dev libxtst-dev libxdamage-dev \
xvfb xdotool imagemagick x11-utils xauth procps"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" ||
        missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    # console-data asks about keymaps unless told not to.
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

BUILD_DIR="${BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
