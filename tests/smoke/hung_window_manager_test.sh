#!/usr/bin/env bash
# A window manager that hangs while the game starts (openbox stopped with
# SIGSTOP): the window is not put on the screen, and the game says so once
# on standard error rather than waiting without a word. A signal to end
# still ends it, with exit code 0, while the manager hangs; and where the
# manager comes back, the game carries on to its main menu as ever.
#
#   hung_window_manager_test.sh <program>
set -u
script="$0"
bin="$1"
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work
start_window_manager openbox
export XDG_CONFIG_HOME="$work/config"
message="Sortomatica is still waiting for the window manager to show its window"
waiting() { grep -qxF "$message" "$trace"; }

# start_with_the_manager_stopped PHASE: the game started while openbox
# hangs, up to its message; its standard error in a file of the phase's own
# ($work/PHASE.log, in `trace`), made before the game starts, so that no
# look at it finds an earlier game's lines or a file still being emptied.
start_with_the_manager_stopped() {
    trace="$work/$1.log"
    : >"$trace"
    kill -STOP "$wm"
    SORTOMATICA_TRACE=1 "$bin" 2>>"$trace" &
    pid=$!
    wait_until "message that the window manager is awaited" waiting
    [ "$(grep -cxF "$message" "$trace")" = 1 ] || fail "the message came more than once"
}

# The manager comes back: the main menu, and Ctrl+Q ends the game.
start_with_the_manager_stopped manager-back
kill -CONT "$wm"
wait_until "the main menu after the manager came back" traced "screen DialogHandler MainMenuDialog"
wait_until "the game's window" find_game_window
wid=$found
quit_with_ctrl_q
echo "hung_window_manager: the main menu once the manager came back"

# A signal to end, while the manager hangs. Last, the manager left stopped:
# a manager that comes back late still handles the requests of a window
# that is gone, and the X server may have given that window's number to a
# later program's window, which the manager would then take for it.
start_with_the_manager_stopped manager-hung
kill -TERM "$pid"
wait_for_exit "the end of the program after SIGTERM, the manager still stopped"
[ "$code" = 0 ] || fail "SIGTERM ended the program with exit code $code, not 0"
echo "hung_window_manager: said it waits, and SIGTERM ended it with exit code 0"

exit 0
