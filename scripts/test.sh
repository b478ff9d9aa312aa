#!/bin/sh
# Sets up and builds when needed, then runs every test: the unit tests and
# the window tests under Xvfb.
set -eu
cd "$(dirname "$0")/.."
CMAKE_EXTRA_ARGS="-DADVENTURE_WERROR=ON ${CMAKE_EXTRA_ARGS:-}" scripts/setup.sh
cd build
ctest --output-on-failure -j"$(nproc)"
