#!/usr/bin/env bash
# The box that tells a player's damaged file, answered from the keyboard
# alone, under the window manager given or none (bare): the game, a new
# player's as it starts afresh, puts the box up over its window, in full
# screen too; the box stands above the game's window with the keyboard focus
# on it (nobody but the game gives it the focus), Return pressed wherever the
# focus is answers it, and the first run's main menu comes. Without the
# toolkit module (sdl, as a minimal install has it) the box is SDL's own,
# shown by a copy of the program; with it (toolkit) the toolkit's.
#
#   box_from_keyboard_test.sh <the game's program file> <its Resources folder>
#                             <i3|openbox|fluxbox|bare> [sdl|toolkit]
set -u
script="$0"
bin="$1"
resources="$2"
manager="$3"
kind="${4:-sdl}"
. "$(dirname "$0")/desktop_helpers.sh"
# SDL's box draws its text with the X server's core fonts, as on a desktop.
xvfb_core_font=1
inside_xvfb "$@"
make_work
[ "$manager" = bare ] || start_window_manager "$manager"

# The game with its modules beside it, the toolkit's taken away for SDL's box.
game_alone "$bin"
if [ "$kind" = sdl ]; then
    toolkit=$(find "$work/alone/lib" -name toolkit.so | head -n 1)
    [ -n "$toolkit" ] && rm "$toolkit" || fail "no toolkit.so beside the program"
fi
export XDG_CONFIG_HOME="$work/config" SORTOMATICA_RESOURCES="$resources"

prefs="$XDG_CONFIG_HOME/Pellworks/garbageGame.xml"
write_damaged_player "$prefs" true

trace="$work/errors.log"
: >"$trace"
# The pointer away from where the box comes, for good (see
# await_damaged_file_box).
xdotool mousemove 799 599
SORTOMATICA_TRACE=1 "$work/alone/bin/sortomatica" 2>>"$trace" &
pid=$!

# SDL's box is a process of its own, the game's child: it goes with the game
# when the test fails.
eval "helpers_$(declare -f fail)"
fail() {
    [ -n "$pid" ] && pkill -9 -P "$pid" 2>/dev/null
    helpers_fail "$@"
}
await_damaged_file_box

# Whether the first window given stands above the second (the X server lists
# the root's children from the top down).
stacked_above() {
    local upper lower order
    top_level_of "$1" && upper=$((top)) || return 1
    top_level_of "$2" && lower=$((top)) || return 1
    order=$(xwininfo -root -children 2>/dev/null | grep -o '^ *0x[0-9a-f]*' |
        while read -r w; do echo $((w)); done | grep -n -x -e "$upper" -e "$lower" | cut -d: -f2)
    [ "$(head -n 1 <<<"$order")" = "$upper" ] && [ "$(wc -l <<<"$order")" = 2 ]
}
focus_on_box() { focus_within "$message_box"; }
full_screen_held() { xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }
# A new player plays in full screen: under a manager SDL's box is up while
# the manager switches the game's window, and one that focuses a window it
# makes full screen (i3) takes the focus from the box. (The toolkit's box
# stands over the game's window as it is.)
under="in a window"
if [ "$manager" != bare ] && [ "$kind" = sdl ]; then
    wait_until "the game's window in full screen" full_screen_held
    under="in full screen"
fi
wait_until "the box above the game's window" stacked_above "$message_box" "$wid"
wait_until "the keyboard focus on the box" focus_on_box
shoot "$work/box.png"

xdotool key Return
wait_until "the box closed by Return" box_gone
wait_until "the main menu" traced "screen DialogHandler MainMenuDialog"
quit_with_ctrl_q
[ "$(grep -c "^sortomatica trace: message box " "$trace")" = 1 ] ||
    fail "not one message box in the trace"
keep_pictures
echo "box from the keyboard: the $kind box over the game $under (${manager}) stood above it" \
    "with the focus, and Return led to the main menu"
