# Shared steps of the window tests: a private Xvfb, the game in it, keys
# through xdotool, and the screen read back off the window's pixels.
# Expects ADVENTURE and XPROBE to be set.
# Whatever the game writes to stderr fails the run (a sanitizer report, a
# runtime error, a console complaint); a case that expects such lines sets
# STDERR_EXPECTED=1.

WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
WID=""
STDERR_EXPECTED=""
STDERR_SHOWN=""

# Ends the game the way a closed window would (SDL turns SIGTERM into a quit
# request), so that what it writes on the way out, a leak report say, is seen.
stop_game() {
    local ok=0
    [ -n "$GAME_PID" ] || return 0
    kill "$GAME_PID" 2>/dev/null
    for _ in $(seq 200); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$GAME_PID" 2>/dev/null; then
        echo "FAIL: the game did not end within 10 s of SIGTERM" >&2
        kill -KILL "$GAME_PID" 2>/dev/null
        ok=1
    fi
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
    return "$ok"
}

# What every run checks at its end, passed or failed: the game ends when
# asked, and it wrote nothing unexpected to stderr. Says why when not.
end_checks() {
    local ok=0
    stop_game || ok=1
    if [ -z "$STDERR_EXPECTED" ] && [ -z "$STDERR_SHOWN" ] && [ -s "$WORK/stderr" ]; then
        echo "FAIL: the game wrote to stderr:" >&2
        cat "$WORK/stderr" >&2
        STDERR_SHOWN=1
        ok=1
    fi
    return "$ok"
}

# The last step of a case that got through.
pass() {
    end_checks || exit 1
    echo "PASS: $*"
}

cleanup() {
    local status=$?
    end_checks || status=1
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
    exit "$status"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$WID" ] && [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        echo "--- screen:" >&2
        "$XPROBE" screen "$WID" >&2 || true
    fi
    exit 1
}

# An X server of our own (XVFB_SCREEN sets its size; arguments go to Xvfb).
# Xvfb picks a free display number itself and writes it to the descriptor
# once it accepts connections. Trying numbers by hand can end up talking to
# another session's server that holds the number.
start_xvfb() {
    local n=""
    : >"$WORK/display"
    # -noreset: by default the server resets when its last client leaves, and
    # a game connecting just then would be refused.
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset "$@" \
        3>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 200); do
        # read fails until the number's newline is there.
        read -r n <"$WORK/display" && break
        n=""
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$n" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
        fail "cannot start Xvfb: $(cat "$WORK/xvfb.log")"
    fi
    export DISPLAY=":$n"
}

# Starts the game and waits for its window; the pointer over it gives it the
# keyboard (no window manager runs under Xvfb).
start_game() {
    "$ADVENTURE" >"$WORK/stdout" 2>"$WORK/stderr" &
    GAME_PID=$!
    for _ in $(seq 100); do
        # By process: other clients may have "Untitled" windows too.
        WID=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Untitled$' 2>/dev/null |
            head -1) || true
        [ -n "$WID" ] && break
        sleep 0.05
    done
    [ -n "$WID" ] || fail "no window titled Untitled on $DISPLAY (game $(kill -0 $GAME_PID 2>/dev/null && echo running || echo ended): $(cat "$WORK/stderr"); Xvfb $(kill -0 $XVFB_PID 2>/dev/null && echo running || echo ended): $(cat "$WORK/xvfb.log"))"
    xdotool mousemove 320 240
    wait_for_row 10 "Episode 1: Prison Escape"
}

key() {
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.05  # SDL merges identical keys that come too close together
    done
}

screen() { "$XPROBE" screen "$WID"; }
# Row N's text with trailing blanks removed, and its colour map.
row() { screen | sed -n "${1}p" | sed 's/ *$//'; }
colours() { screen | sed -n "$((31 + $1))p"; }

# step KEYS...: presses the keys, the last of which leaves the screen, and
# waits until the text on the screen has changed.
step() {
    local before
    before=$(screen | head -30)
    key "$@"
    for _ in $(seq 40); do
        [ "$(screen | head -30)" != "$before" ] && return 0
        sleep 0.05
    done
    fail "the screen did not change after: $*"
}

# The number of the highlighted main-menu entry, 0 when none is.
highlighted_entry() {
    local out n=0 i
    out=$(screen)
    for i in 1 2 3 4 5 6; do
        [ "$(echo "$out" | sed -n "$((31 + 8 + 2 * i))p" | cut -c38)" = 2 ] && n=$i
    done
    echo "$n"
}

shot() { import -window "$WID" "png:${SHOTS:-$WORK}/$1.png" 2>/dev/null || true; }

# wait_for_row N TEXT: row N shows TEXT (from column 1) within two seconds.
wait_for_row() {
    for _ in $(seq 40); do
        case "$(row "$1")" in *"$2"*) return 0 ;; esac
        sleep 0.05
    done
    fail "row $1 should show '$2' but shows '$(row "$1")'"
}

# wait_for_colour N COLUMN DIGIT: that cell's colour within two seconds.
wait_for_colour() {
    for _ in $(seq 40); do
        [ "$(colours "$1" | cut -c"$2")" = "$3" ] && return 0
        sleep 0.05
    done
    fail "row $1 column $2 should be colour $3: $(colours "$1")"
}

# Waits up to $2 seconds (default 1) for the game to exit; sets EXIT_STATUS.
wait_exit() {
    local limit=$(( ${2:-1} * 20 ))
    for _ in $(seq "$limit"); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "$1: still running after ${2:-1} s"
    wait "$GAME_PID" && EXIT_STATUS=0 || EXIT_STATUS=$?
    GAME_PID=""
}

# expect_text_colour ROW COLUMN TEXT DIGIT: TEXT stands at ROW, COLUMN, every
# non-blank cell of it in colour DIGIT.
expect_text_colour() {
    local want_colours got_text got_colours out
    out=$(screen)
    got_text=$(echo "$out" | sed -n "${1}p" | cut -c"$2-$(($2 + ${#3} - 1))")
    got_colours=$(echo "$out" | sed -n "$((31 + $1))p" | cut -c"$2-$(($2 + ${#3} - 1))")
    want_colours=$(echo "$3" | sed "s/[^ ]/$4/g; s/ /./g")
    [ "$got_text" = "$3" ] || fail "row $1 column $2: want '$3', got '$got_text'"
    [ "$got_colours" = "$want_colours" ] || fail "row $1 '$3': colours $got_colours, want $want_colours"
}

still_running() {
    sleep "${2:-0.5}"
    kill -0 "$GAME_PID" 2>/dev/null || fail "$1: the game ended"
}
