#!/bin/sh
# Installs what is needed (when missing), then configures and builds.
#   scripts/setup.sh        the game, its tests and the benchmark
#                           (scripts/test.sh, scripts/bench.sh)
#   scripts/setup.sh game   the game alone (scripts/play.sh)
#   BUILD_DIR         where to build (build)
#   CMAKE_EXTRA_ARGS  more arguments for cmake
# Packages are Debian's, installed with apt-get; where there is no apt-get,
# it names them and leaves the rest to CMake, which says what it cannot find.
set -eu
cd "$(dirname "$0")/.."

# console-data and gzip: the font that is compiled in.
GAME_PACKAGES="g++ cmake make pkg-config libsdl1.2-dev libx11-dev console-data gzip"
TEST_PACKAGES="libgtest-dev libx11-dev libxtst-dev libxdamage-dev \
xvfb xdotool imagemagick x11-utils xauth procps"

BUILD_DIR="${BUILD_DIR:-build}"
case "${1:-all}" in
game)
    packages=$GAME_PACKAGES
    target="--target adventure"
    # A build directory of the tests' stays one; a new one leaves them out.
    testing=""
    [ -f "$BUILD_DIR/CMakeCache.txt" ] || testing="-DBUILD_TESTING=OFF"
    ;;
all)
    packages="$GAME_PACKAGES $TEST_PACKAGES"
    target=""
    testing="-DBUILD_TESTING=ON"
    ;;
*)
    echo "usage: scripts/setup.sh [game|all]" >&2
    exit 2
    ;;
esac

if command -v dpkg-query >/dev/null && command -v apt-get >/dev/null; then
    missing=""
    for p in $packages; do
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
else
    echo "No apt-get here: install what your system calls these Debian packages, if CMake"
    echo "or the tests miss them: $packages"
    echo "(SDL 1.2 or sdl12-compat; the font is console-data's default8x16.psf.gz,"
    echo "set with -DFONT_PSF_GZ=PATH in CMAKE_EXTRA_ARGS)"
fi

# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo $testing ${CMAKE_EXTRA_ARGS:-} >/dev/null
# shellcheck disable=SC2086
cmake --build "$BUILD_DIR" -j"$(nproc 2>/dev/null || echo 4)" $target
