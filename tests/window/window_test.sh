#!/bin/bash
# The real program in a real window under Xvfb, played with real key presses.
# Usage: window_test.sh ADVENTURE XPROBE CASE
set -u
ADVENTURE=$1
XPROBE=$2
CASE=$3
. "$(dirname "$0")/lib.sh"

case "$CASE" in
menu)
    start_xvfb
    start_game
    expect_text_colour 10 30 "Episode 1: Prison Escape" 2
    expect_text_colour 12 30 "Episode 2: Revision" 8
    expect_text_colour 18 30 "Episode 5: Plane" 8
    [ "$(row 20)" = "                                     Quit" ] || fail "Quit misplaced: '$(row 20)'"
    shot menu
    key Down
    wait_for_colour 12 30 2
    wait_for_colour 10 30 8
    key Up Up
    wait_for_colour 20 38 2
    wait_for_colour 10 30 8
    key Down
    wait_for_colour 10 30 2
    key Down Return  # Episode 2 does nothing
    still_running "Enter on Episode 2" 0.3
    wait_for_colour 12 30 2
    [ "$(row 10)" = "                             Episode 1: Prison Escape" ] || fail "menu changed"
    ;;
quit)
    start_xvfb
    start_game
    key Up Return
    wait_for_row 30 "Press any key to continue"
    expect_text_colour 30 1 "Press any key to continue" 2
    expect_text_colour 20 38 "Quit" 2
    [ "$(row 10)" = "                             Episode 1: Prison Escape" ] || fail "entries gone"
    shot quit
    key Shift_L
    still_running "Shift alone" 0.5
    key Control_L Caps_Lock
    still_running "Control or Caps Lock alone" 0.5
    key Caps_Lock
    key a
    wait_exit "after the key" 1
    [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after Quit"
    ;;
close-menu | close-pause | close-prompt | close-choice)
    start_xvfb
    start_game
    case "$CASE" in
    close-choice) key Return; wait_for_row 15 "You came here as a tourist." ;;
    close-pause) key Return Down Return; wait_for_row 15 "You edge up to the bars" ;;
    close-prompt) key Up Return; wait_for_row 30 "Press any key to continue" ;;
    esac
    "$XPROBE" close "$WID" || fail "cannot send the close request"
    wait_exit "after closing the window" 1
    [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after closing"
    ;;
no-display)
    STDERR_EXPECTED=1
    env -u DISPLAY -u SDL_VIDEODRIVER "$ADVENTURE" >"$WORK/stdout" 2>"$WORK/stderr" &
    GAME_PID=$!
    wait_exit "without a display" 5
    [ "$EXIT_STATUS" -ne 0 ] || fail "exit status 0 without a display"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "want one line on stderr, got: $(cat "$WORK/stderr")"
    [ ! -s "$WORK/stdout" ] || fail "unexpected output on stdout"
    grep -q "adventure: cannot start" "$WORK/stderr" || fail "unclear message: $(cat "$WORK/stderr")"
    ;;
episode-opening)
    start_xvfb
    start_game
    key Return
    wait_for_row 15 "You came here as a tourist."
    wait_for_row 23 "Jump the guard"
    wait_for_colour 23 30 2
    wait_for_colour 26 30 8
    [ "$(row 20)" = "tourist. Enjoy.\"" ] || fail "row 20: '$(row 20)'"
    shot screen101
    key Return
    wait_for_row 16 "Ouch. You died.  THE END"
    [ "$(colours 15 | cut -c1)" = "f" ] || fail "narrative not white"
    shot screen102
    key space
    wait_for_row 10 "Episode 1: Prison Escape"
    wait_for_colour 10 30 2
    [ "$(row 15)" = "" ] || fail "the ending was not cleared: '$(row 15)'"
    ;;
episode-win)
    # The shortest road to freedom: take the prison job, carry the food, walk
    # out of the cafeteria, free the prisoners and rush the two exit guards.
    start_xvfb
    start_game
    step Return                    # 101
    step Down Down Down Return     # "Eat the poop" -> 105
    step Down Return               # "'Are you ok?'" -> 107
    step Down Return               # "'I hate to see someone sick'" -> 112
    step Down Return               # "'I guess'" -> pause 117
    step space                     # -> 124
    step Down Return               # "Work harder" -> 130
    step Down Down Return          # "'ok'" -> pause 134
    step space                     # -> 138
    step Down Return               # "Leave cafiteria" -> 145
    shot screen145
    step Return                    # "Goto cell block" -> 150
    step Return                    # "Free prisoners" -> pause 154
    step space                     # -> 160
    step Return                    # "Goto exit" -> 165
    wait_for_row 15 "The exit has 2 guards."
    expect_text_colour 23 30 "Rush in and fight" 2
    expect_text_colour 24 30 "Sneak by" 8
    step Return                    # "Rush in and fight" -> 170
    case "$(row 16)" in *[!\ ]"  YOU WIN!!!!!") ;; *) fail "no win: '$(row 16)'" ;; esac
    [ "$(colours 16 | cut -c1)" = "f" ] || fail "narrative not white"
    shot screen170
    step space
    wait_for_row 10 "Episode 1: Prison Escape"
    wait_for_colour 10 30 2
    [ "$(screen | head -30 | grep -c '[^ ]')" -eq 6 ] || fail "more than the menu on screen"
    ;;
flood)
    # Far more keys than the queue holds, faster than the game reads them.
    start_xvfb
    start_game
    keys=""
    for i in $(seq 60); do keys="$keys Down Up Right a"; done
    # shellcheck disable=SC2086
    xdotool key --delay 1 $keys
    still_running "the flood" 0.5
    # Play goes on as usual: move to Episode 1 and start it.
    for _ in $(seq 6); do
        [ "$(highlighted_entry)" = 1 ] && break
        before=$(highlighted_entry)
        key Down
        for _ in $(seq 20); do [ "$(highlighted_entry)" != "$before" ] && break; sleep 0.05; done
    done
    [ "$(highlighted_entry)" = 1 ] || fail "cannot reach Episode 1 after the flood"
    key Return
    wait_for_row 15 "You came here as a tourist."
    wait_for_colour 23 30 2
    ;;
held-key)
    # A held key repeats after half a second, and stops when it is let go.
    start_xvfb
    start_game
    xdotool keydown Down
    seen=""
    last=""
    for _ in $(seq 25); do
        now=$(highlighted_entry)
        [ "$now" != "$last" ] && seen="$seen$now"
        last=$now
        sleep 0.05
    done
    xdotool keyup Down
    [ ${#seen} -ge 4 ] || fail "the held key did not repeat: highlights seen $seen"
    sleep 0.2
    a=$(highlighted_entry); sleep 0.4; b=$(highlighted_entry)
    [ "$a" = "$b" ] || fail "the key went on repeating after release ($a then $b)"
    ;;
break)
    start_xvfb
    start_game
    key ctrl+Pause
    wait_exit "after Break" 1
    [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after Break"
    ;;
pause)
    # Pause holds the game; the key that resumes it is used up.
    start_xvfb
    start_game
    key Pause
    key Down
    sleep 0.3
    [ "$(highlighted_entry)" = 1 ] || fail "the key that resumed the game moved the highlight"
    key Down
    wait_for_colour 12 30 2
    ;;
fullscreen)
    # Alt+Enter is the console's own: the picture goes full screen and back,
    # and the game sees no Enter.
    start_xvfb
    start_game
    # SDL shows full screen in a screen-sized window of its own.
    fullscreen_state() {
        local id
        id=$(xwininfo -root -tree | awk '/1024x768\+0\+0/ { print $1; exit }')
        [ -n "$id" ] && xwininfo -id "$id" | awk '/Map State/ { print $3 }'
    }
    key alt+Return
    for _ in $(seq 40); do [ "$(fullscreen_state)" = IsViewable ] && break; sleep 0.05; done
    [ "$(fullscreen_state)" = IsViewable ] || fail "not full screen"
    key alt+Return
    for _ in $(seq 40); do [ "$(fullscreen_state)" = IsUnMapped ] && break; sleep 0.05; done
    [ "$(fullscreen_state)" = IsUnMapped ] || fail "not back in a window"
    still_running "Alt+Enter" 0.3
    wait_for_row 10 "Episode 1: Prison Escape"
    [ "$(highlighted_entry)" = 1 ] || fail "highlight moved"
    [ "$(row 15)" = "" ] || fail "Alt+Enter reached the game"
    ;;
lock-keys)
    # Every press of a lock key ends a wait, the one that turns the lock off
    # too; two presses each leave the locks off.
    start_xvfb
    start_game
    for lock in Caps_Lock Caps_Lock Num_Lock Num_Lock; do
        key Return
        wait_for_row 15 "You came here as a tourist."
        key Return
        wait_for_row 16 "Ouch. You died.  THE END"
        echo "on the ending, pressing $lock"
        key "$lock"
        wait_for_row 10 "Episode 1: Prison Escape"
        wait_for_colour 10 30 2
    done
    ;;
held-key-leaves)
    # A key held while the pointer, and with it the keyboard, leaves the
    # window is let go elsewhere; its repeat must end all the same. Whether
    # it shows depends on timing, hence a few tries.
    start_xvfb
    start_game
    for try in 1 2 3 4; do
        xdotool keydown Down
        sleep 0.7
        xdotool mousemove 900 700
        xdotool keyup Down
        xdotool mousemove 320 240
        sleep 0.1
        first=$(highlighted_entry)
        for _ in $(seq 10); do
            sleep 0.05
            now=$(highlighted_entry)
            [ "$now" = "$first" ] || fail "try $try: Down let go outside the window goes on repeating ($first then $now)"
        done
    done
    ;;
sigterm-frozen-server)
    # SIGTERM ends the game even when the X server no longer answers.
    # ThreadSanitizer would hold every exit back by a second of its own.
    # The game may say that it had to end at once; that is checked below.
    STDERR_EXPECTED=1
    export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}atexit_sleep_ms=0"
    start_xvfb
    start_game
    # SDL leaves a signal alone that was ignored at start.
    (( 0x$(awk '/^SigIgn/ { print $2 }' "/proc/$GAME_PID/status") & 1 << 14 )) &&
        fail "the game ignores SIGTERM, as it was ignored when the test started"
    kill -STOP "$XVFB_PID"
    kill -TERM "$GAME_PID"
    for _ in $(seq 40); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$GAME_PID" 2>/dev/null && running=yes || running=no
    # Only a running server lets the game, and the test, clean up.
    kill -CONT "$XVFB_PID"
    [ "$running" = no ] || fail "still running 2 s after SIGTERM with the X server stopped"
    # The one line it may write; anything else (a sanitizer report) fails.
    others=$(grep -vx "adventure: the window system does not answer; ending at once" "$WORK/stderr")
    [ -z "$others" ] || fail "unexpected output: $others"
    ;;
destroyed-window)
    # Another client destroys the window: the game ends as on a close.
    start_xvfb
    start_game
    xdotool windowclose "$WID" || fail "cannot destroy the window"
    wait_exit "after its window was destroyed" 2
    [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after the window was destroyed"
    ;;
no-thread)
    # With no thread to be had the game cannot run, and says so in one line.
    # RLIMIT_NPROC does not hold root back, so the game runs as nobody.
    STDERR_EXPECTED=1
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: $CASE needs root, to run the game as another user"
        exit 77
    fi
    start_xvfb
    as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
    game=$ADVENTURE
    if ! as_nobody test -x "$game"; then
        chmod 755 "$WORK"
        cp "$ADVENTURE" "$WORK/adventure"
        game=$WORK/adventure
    fi
    # In a sanitizer build the leak checker would need a thread of its own.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        as_nobody bash -c 'ulimit -u 1 && exec "$0"' "$game" >"$WORK/stdout" 2>"$WORK/stderr" &
    GAME_PID=$!
    wait_exit "without a thread" 5
    [ "$EXIT_STATUS" -eq 1 ] || fail "exit status $EXIT_STATUS without a thread, stderr: $(cat "$WORK/stderr")"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "want one line on stderr, got: $(cat "$WORK/stderr")"
    grep -q "^adventure: cannot start: .*thread" "$WORK/stderr" || fail "unclear message: $(cat "$WORK/stderr")"
    ;;
refused-connection)
    # A server that refuses the game: one line of the game's own on stderr,
    # none of Xlib's. The server knows a cookie; the game brings none.
    STDERR_EXPECTED=1
    cookie=$(mcookie)
    : >"$WORK/server.auth"
    : >"$WORK/client.auth"
    xauth -q -f "$WORK/server.auth" add :0 . "$cookie"
    start_xvfb -auth "$WORK/server.auth"
    xauth -q -f "$WORK/client.auth" add "$DISPLAY" . "$cookie"
    XAUTHORITY=$WORK/client.auth xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY refuses its own cookie"
    XAUTHORITY=/dev/null "$ADVENTURE" >"$WORK/stdout" 2>"$WORK/stderr" &
    GAME_PID=$!
    wait_exit "refused by the X server" 5
    [ "$EXIT_STATUS" -eq 1 ] || fail "exit status $EXIT_STATUS when refused"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "want one line on stderr, got: $(cat "$WORK/stderr")"
    grep -q "^adventure: cannot start" "$WORK/stderr" || fail "unclear message: $(cat "$WORK/stderr")"
    ;;
*)
    fail "unknown case $CASE"
    ;;
esac
pass "$CASE"
