#!/usr/bin/env bash
# Without a window manager: another program's window takes the keyboard
# focus and the game goes to the back (its frames stopped); a click on the
# game's window brings it to the front again, its frames running and the
# keyboard focus on it, as under a window manager that focuses by click.
#
#   click_to_front_test.sh <own_windows_program> <the game's program file>
set -u
script="$0"
program="$1"
game_program="$2"
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work

mkfifo "$work/commands"
SORTOMATICA_DAY=1-1 XDG_CONFIG_HOME="$work/config" \
    "$program" "$game_program" <"$work/commands" 2>"$work/errors.log" &
pid=$!
exec 3>"$work/commands"
said() { grep -q "$1" "$work/errors.log"; }
state() { sed -n 's/^own windows test: \(back=.*\)$/\1/p' "$work/errors.log" | tail -n 1; }
in_front() { case "$(state)" in back=0\ frames=1\ *) return 0 ;; esac; return 1; }
in_back() { case "$(state)" in back=1\ frames=0\ *) return 0 ;; esac; return 1; }
wait_until "the plant" said "^sortomatica trace: screen TheGameCoreObject"
wait_until "the game's window" find_game_window
game=$found
focus_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
xdotool windowfocus "$game"
wait_until "the game in front" in_front

start_neighbour
xdotool windowraise "$neighbour" windowfocus "$neighbour"
wait_until "the game in the back" in_back
shoot "$work/back.png"

pointer_to 600 450
xdotool click 1
wait_until "the game in front after a click on it" in_front
wait_until "the keyboard focus on the game" focus_on "$game"
kill "$pid" 2>/dev/null
echo "click to front: in the back behind another program, in front again after a click"
keep_pictures
