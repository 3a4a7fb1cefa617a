#!/usr/bin/env bash
# The screen saver while the real game runs under a window manager, read
# from the X server: it starts (after the 2 s of idle time the test sets) on
# the main menu, on the pause screen and while the game is in the back behind
# another program; while a day plays it stays off for three times as long.
#
#   screensaver_test.sh <program> <Resources folder> <screensaver_state>
set -u
script="$0"
state_program="$3"
source "$(dirname "$0")/desktop_helpers.sh"
game_test "$@"
start_window_manager
"$state_program" 2 >/dev/null || fail "the screen saver cannot be set"

saver_on() { [ "$("$state_program")" = on ]; }
# Input ends the saver and starts the idle time again.
wake() {
    xdotool mousemove 799 598 mousemove 799 599
    wait_until "the screen saver ended by input" eval '! saver_on'
}
# The saver stays off for 6 s without input (three times its idle time).
held_off() {
    local i
    for i in $(seq 1 30); do
        saver_on && fail "the screen saver started $1"
        sleep 0.2
    done
}

start_game
wait_until "the screen saver on the main menu" saver_on
quit_with_ctrl_q

start_game 1-1
wake
held_off "while the day plays"
xdotool key Escape
wait_until "the pause screen" traced "screen DialogHandler PauseDialog"
wait_until "the screen saver on the pause screen" saver_on
wake
xdotool key Return
wait_until "the day again" screen_reached TheGameCoreObject 1
wake
held_off "while the day plays again"

# Another program takes the focus: the game goes to the back.
start_neighbour
xdotool windowactivate "$neighbour" 2>/dev/null
wait_until "the screen saver with the game in the back" saver_on
kill "$pid" 2>/dev/null
echo "screensaver: on at the main menu, the pause screen and in the back; off while the day played"
