#!/usr/bin/env bash
# The developer console in the real program on a plain X server: on a day
# started straight into the plant, Backspace and the access code open a
# window of its own titled "Sortomatica", 300 x 88; "uScore" and Return
# close it and the day goes on; Escape then fades to the pause screen.
#
#   console_test.sh <program> <the console's access code>
set -u
script="$0"
program="$1"
code="$2"
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work

SORTOMATICA_TRACE=1 SORTOMATICA_DAY=1-1 XDG_CONFIG_HOME="$work/config" \
    "$program" 2>"$work/errors.log" &
pid=$!

said() { grep -q "$1" "$work/errors.log"; }
wait_until "the plant" said "^sortomatica trace: screen TheGameCoreObject"

wait_until "the game's window" find_game_window
game=$found
type_console_code "$game" "$code"

console() { not_the_game_window $(windows_named Sortomatica); }
wait_until "console window titled Sortomatica" console
console=$found
window_geometry "$console"
[ "$WIDTH" = 300 ] && [ "$HEIGHT" = 88 ] || fail "the console is $WIDTH x $HEIGHT, not 300 x 88"
shoot "$work/console.png"

xdotool windowfocus --sync "$console" 2>/dev/null
xdotool type --window "$console" --delay 30 "uScore"
xdotool key --window "$console" Return
console_gone() { ! console; }
wait_until "console closed by Return" console_gone
kill -0 "$pid" 2>/dev/null || fail "the game ended with the console"

xdotool windowfocus --sync "$game" 2>/dev/null
xdotool key --window "$game" Escape
wait_until "the pause screen" said "^sortomatica trace: screen DialogHandler PauseDialog"
shoot "$work/pause.png"
keep_pictures

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
