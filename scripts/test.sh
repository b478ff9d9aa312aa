#!/bin/sh
# Sets up and builds when needed, then runs every test with CTest: the unit
# tests, the compile-time rules of screen tables, and the window tests under
# Xvfb.
#   scripts/test.sh            the plain build, in build/
#   scripts/test.sh address    built with AddressSanitizer and UBSan, in build-address/
#   scripts/test.sh thread     built with ThreadSanitizer, in build-thread/
#   scripts/test.sh all        all three, one after the other
set -eu
cd "$(dirname "$0")/.."

run() {
    if [ "$1" = plain ]; then
        dir=build
        sanitize=""
    else
        dir="build-$1"
        sanitize="-DADVENTURE_SANITIZE=$1"
    fi
    echo "=== $1 build, in $dir"
    BUILD_DIR="$dir" CMAKE_EXTRA_ARGS="-DADVENTURE_WERROR=ON $sanitize" scripts/setup.sh
    (cd "$dir" && ctest --output-on-failure --no-tests=error -j"$(nproc)")
}

# Sanitizer reports end the program with a failure instead of scrolling by.
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitizers/lsan.supp:print_suppressions=0"

case "${1:-plain}" in
plain | address | thread) run "${1:-plain}" ;;
all)
    # One after the other as plain commands: set -e is off inside a function
    # called on the left of && or ||, which would hide a failing step.
    for build in plain address thread; do
        run "$build"
    done
    ;;
*)
    echo "usage: scripts/test.sh [plain|address|thread|all]" >&2
    exit 2
    ;;
esac
