#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the game with exit code 0 on every screen,
# a modal box included, without anyone answering anything: the crash dialog closes as by its
# "Close Dialog" button, the missing-resources box as unanswered (no web page
# is opened), and the main menu closes as when the player quits. How long
# each end took is printed (about a second on a quiet machine); the test
# itself waits as long as any wait of these tests, so a busy machine that
# gives the program little processor time does not fail it, and a program
# that waits for an answer does.
#
#   signals_test.sh <crash_dialog_program> <the game's program file>
set -u
script="$0"
program="$1"
game="$2"
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work

said() { grep -q "$1" "$work/errors.log"; }

# The sanitizers' leak scan at the very end of a run takes seconds of its
# own under a debug build; the time printed is the game's, so it is left out
# here (the other tests look for leaks).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Sends the signal and waits for the end: exit code 0.
end_with() {
    local signal="$1" what="$2" sent elapsed
    sent=$(now)
    kill -s "$signal" "$pid"
    wait_for_exit "the end after SIG$signal on $what"
    elapsed=$(since "$sent")
    [ "$code" -eq 0 ] || fail "SIG$signal on $what: exit code $code, not 0"
    report+=" SIG$signal on $what $(printf %.2f "$elapsed") s;"
}

report=""

# The crash dialog, a box of the toolkit with a loop of its own.
crash_dialog() { not_the_game_window $(windows_named Sortomatica); }
for signal in TERM HUP INT; do
    rm -f "$work/errors.log"
    XDG_CONFIG_HOME="$work/config" "$program" "$game" 2>"$work/errors.log" &
    pid=$!
    wait_until "the error" said "^crash test: raising the error"
    wait_until "crash dialog" crash_dialog
    shoot "$work/dialog-$signal.png"
    end_with "$signal" "the crash dialog"
done

# The main menu of the game itself.
rm -f "$work/errors.log"
XDG_CONFIG_HOME="$work/config" SORTOMATICA_TRACE=1 "$game" 2>"$work/errors.log" &
pid=$!
wait_until "the main menu" said "^sortomatica trace: screen DialogHandler MainMenuDialog"
shoot "$work/menu.png"
end_with HUP "the main menu"

# The missing-resources box: the program alone in a folder, and a stand-in
# for xdg-open that notes any page opened.
game_alone "$game"
rm -f "$work/errors.log"
XDG_CONFIG_HOME="$work/config" PATH="$work/path" "$work/alone/bin/sortomatica" \
    2>"$work/errors.log" &
pid=$!
wait_until "the missing-resources box" program_box
end_with TERM "the missing-resources box"
[ -e "$work/opened" ] && fail "a web page was opened: $(cat "$work/opened")"

keep_pictures
echo "signals:$report"
