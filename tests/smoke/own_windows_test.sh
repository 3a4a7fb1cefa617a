#!/usr/bin/env bash
# The game's own windows under a window manager, the game in a window in
# the middle of a 1024 x 768 screen: on the plant, the developer console
# opened and closed by Escape and by Return, the crash dialog answered with
# "Close Dialog", and answered with "Send Report" and the report sender then
# closed. Each opens in the middle of the game's window (the middles of
# their contents at most 10 pixels apart) with the game's window class.
# None of them sends the game to the back: after
# each, the game's window is viewable, not hidden, has the keyboard focus
# and draws new frames, its frame task runs and its music is as it was.
# Then a window of another program takes the focus: that does send the game
# to the back (its window put away, its frames stopped), and activating the
# game brings it to the front again.
#
#   own_windows_test.sh <own_windows_program> <the game's program file>
#                       <the console's access code> <openbox|fluxbox>
set -u
script="$0"
program="$1"
game_program="$2"
code="$3"
manager="$4"
xvfb_screen=1024x768
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work
start_window_manager "$manager"

mkfifo "$work/commands"
SORTOMATICA_DAY=1-1 XDG_CONFIG_HOME="$work/config" \
    "$program" "$game_program" windowed <"$work/commands" 2>"$work/errors.log" &
pid=$!
exec 3>"$work/commands"

said() { grep -q "$1" "$work/errors.log"; }
# The program's last word on its state: "back=0 frames=1 music=1" and so on.
state() { sed -n 's/^own windows test: \(back=.*\)$/\1/p' "$work/errors.log" | tail -n 1; }
state_is() { [ "$(state)" = "$1" ]; }
wait_until "the plant" said "^sortomatica trace: screen TheGameCoreObject"

game=""
# Not find_game_window: the console and the dialogs are of the same class,
# and only the game's window is 800 x 600.
game_window() {
    local w
    for w in $(xdotool search --onlyvisible --classname sortomatica 2>/dev/null); do
        window_geometry "$w" 2>/dev/null || continue
        if [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ]; then
            game=$w
            return 0
        fi
    done
    return 1
}
wait_until "the game's window" game_window
xdotool mousemove 700 100

focus_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
viewable() { xwininfo -id "$game" 2>/dev/null | grep -q "Map State: IsViewable"; }
hidden() { xprop -id "$game" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }
# Two pictures of the screen, the second taken once it differs from the
# first: the plant's belts and clock move on as long as frames are drawn.
shots=0
frames_change() {
    shots=$((shots + 1))
    shoot "$work/before-$shots.png"
    changed() {
        shoot "$work/after-$shots.png"
        ! looks_like "$work/before-$shots.png" "$work/after-$shots.png" 0.0000001
    }
    wait_until "a new frame of the plant $1" changed
}
# The game in front: its window viewable, not hidden and with the focus, new
# frames on the screen, its frame task running and its music as at the
# start.
game_in_front() {
    wait_until "the game's window viewable $1" viewable
    hidden && fail "the game's window is hidden $1"
    wait_until "the keyboard focus on the game's window $1" focus_on "$game"
    frames_change "$1"
    state_is "$front" || fail "the game's state is \"$(state)\" $1, not \"$front\""
}

wait_until "the keyboard focus on the game's window" focus_on "$game"
frames_change "at the start"
front=$(state)
case "$front" in back=0\ frames=1\ *) ;; *) fail "the game starts as \"$front\"" ;; esac

# A window of ours over the game: the first one titled so that is not the
# game's own 800 x 600 window, with the keyboard focus.
own_window() {
    local title="$1"
    windowed() { not_the_game_window $(windows_named "$title"); }
    wait_until "a window titled $title" windowed
    own=$found
    wait_until "the keyboard focus on the window titled $title" focus_on "$own"
    centred_over_game "$title"
}
# The middle of a window's content on the screen, as "x y".
middle() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print int(x + w / 2), int(y + h / 2) }'
}
# The window of ours in the middle of the game's, with the game's class.
centred_over_game() {
    local gx gy ox oy
    read -r gx gy <<<"$(middle "$game")"
    read -r ox oy <<<"$(middle "$own")"
    [ $((ox - gx)) -le 10 ] && [ $((gx - ox)) -le 10 ] && [ $((oy - gy)) -le 10 ] &&
        [ $((gy - oy)) -le 10 ] ||
        fail "the window titled $1 has its middle at $ox,$oy, the game's at $gx,$gy"
    xprop -id "$own" WM_CLASS | grep -q '= "sortomatica", "sortomatica"$' ||
        fail "the window titled $1 is of class $(xprop -id "$own" WM_CLASS)"
}
own_window_gone() { ! xwininfo -id "$own" 2>/dev/null | grep -q "Map State: IsViewable"; }

open_console() {
    xdotool key BackSpace
    xdotool type --delay 30 "$code"
    own_window Sortomatica
}

open_console
xdotool key Escape
wait_until "the console closed by Escape" own_window_gone
game_in_front "after the console closed by Escape"

open_console
xdotool type --delay 30 "uScore"
xdotool key Return
wait_until "the console closed by Return" own_window_gone
game_in_front "after the console closed by Return"

echo error >&3
own_window Sortomatica
shoot "$work/crash-dialog.png"
# Escape answers the dialog with its cancel button, "Close Dialog".
xdotool key Escape
wait_until "the crash dialog closed by Close Dialog" own_window_gone
game_in_front "after the crash dialog was closed"

echo error >&3
own_window Sortomatica
# Return presses the default button, "Send Report".
xdotool key Return
wait_until "the crash dialog closed by Send Report" own_window_gone
own_window "Error Report Sender"
shoot "$work/report-sender.png"
state_is "$front" || fail "the game's state is \"$(state)\" beside the report sender"
xdotool key ctrl+w
wait_until "the report sender closed by Ctrl+W" own_window_gone
game_in_front "after the report sender closed"

# Nothing so far sent the game to the back, not even a moment later.
before=$(wc -l <"$work/errors.log")
if head -n "$before" "$work/errors.log" | grep -q "^own windows test: back=1"; then
    fail "the game went to the back while only its own windows took the focus"
fi

# Another program's window takes the focus: the game goes to the back.
start_neighbour
xdotool windowactivate "$neighbour" 2>/dev/null
back() { state_is "back=1 frames=0 ${front##* }" || state_is "back=1 frames=0 music=2"; }
wait_until "the game in the back once another program has the focus" back
put_away() { ! viewable || hidden; }
wait_until "the game's window put away" put_away

# Activated again, it comes to the front with its frames and music.
xdotool windowactivate "$game" 2>/dev/null
game_in_front "after it was activated again"
shoot "$work/front-again.png"

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
echo "own windows under $manager: the console (Escape, Return), the crash dialog (Close Dialog," \
    "Send Report) and the report sender left the game in front; another program's window sent" \
    "it to the back, and activating it brought it back"
keep_pictures
