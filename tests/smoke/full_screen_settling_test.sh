#!/usr/bin/env bash
# The desktop's full-screen requests at a held key's pace, and while a
# message box is up, in a real window under a window manager, on a screen
# of the size given: the game settles where the manager's last state is.
#
#   full_screen_settling_test.sh <program> <Resources folder>
#                                <full_screen_request program>
#                                <openbox|fluxbox|i3> <screen, WxH>
#
# A player who plays in a window (the window's frame, title bar and all,
# on the screen from the start, its content centred where the screen holds
# it at its own size) cannot save: the player list's Done brings
# up the message box that says so. Room again, the player asks the window
# manager for full screen while the box is up: the box keeps the keyboard
# focus (Return closes it), and once it has closed the game switches to
# full screen and saves the setting on. Then five rounds of 21 presses of
# the manager's full-screen key 50 ms apart, each ending (once the game
# has settled) with the manager, the window and the saved setting agreeing:
# the manager holds the window in full screen exactly when the window
# covers the screen and the setting is saved on; in a window it stands
# where it stood at the start. Three more round trips at a player's pace
# bring it back there too.
set -u
script="$0"
request="$3"
source "$(dirname "$0")/desktop_helpers.sh"
source "$(dirname "$0")/full_screen_helpers.sh"
full_screen_test_start "$@"
needs_wmctrl

prefs="$XDG_CONFIG_HOME/Pellworks/garbageGame.xml"
write_one_player "$prefs" false

start_to_menu full-disk
wait_until "the main menu in a window" menu_seen

wait_until "the window settled" settled_window
windowed_at=$(content)
frame=$(frame_at)
echo "full_screen_settling_test: under $manager the window's content at $windowed_at," \
    "its frame at $frame"
[ "${frame%,*}" -ge 0 ] && [ "${frame#*,}" -ge 0 ] ||
    fail "the window's frame (its title bar) is off the screen: at $frame, the content at $windowed_at"
# Where the screen holds the window at its own size, the content is centred.
centred="$(((screen_width - 800) / 2)),$(((screen_height - 600) / 2)) 800x600"
[ "$screen_width" -lt 1024 ] || [ "$windowed_at" = "$centred" ] ||
    fail "the window's content at $windowed_at at the start, not centred at $centred"

# The player list's Done saves, which fails: the message box.
lists=$(screen_count "DialogHandler ChangePlayerDialog")
click_frame 240 490
wait_until "the player list" screen_reached "DialogHandler ChangePlayerDialog" "$lists"
xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --window "$wid" Return
box() { not_the_game_window $(windows_named Sortomatica); }
wait_until "the message box saying the progress could not be saved" box
message_box=$found
focus_in_box() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$message_box" ]; }
wait_until "keyboard focus in the message box" focus_in_box

# Room again, and the manager asked for full screen while the box is up:
# the box keeps (or takes back) the focus, and the game saves nothing yet.
prlimit --pid "$pid" --fsize=unlimited || fail "the file size limit could not be lifted"
"$request" add "$wid" --answered || fail "the manager did not answer the request for full screen"
wait_until "keyboard focus in the message box after the request" focus_in_box
box || fail "the message box went with the request"
[ "$(saved_setting)" = false ] || fail "the setting saved $(saved_setting) while the box is up"
shoot "$work/box.png"
xdotool key --clearmodifiers Return
box_gone() { ! box; }
wait_until "the message box closed by Return" box_gone
wait_agreeing true "after the box closed"
echo "full_screen_settling_test: the request made while the box was up switched the game to" \
    "full screen once Return had closed the box"

# Presses of the manager's full-screen key, 21 in a row 50 ms apart: each
# round changes the state, and ends in agreement once the game has settled.
state=true
for round in 1 2 3 4 5; do
    press_fast
    pressed=$(now)
    [ "$state" = true ] && state=false || state=true
    wait_agreeing $state "round $round of 21 presses"
    # When the setting was saved last, from the last press (before it where
    # the last presses came before the game had looked).
    saved_at=$(awk -v a="$(stat -c %.9Y "$prefs")" -v b="$pressed" 'BEGIN { printf "%.3f", a - b }')
    echo "full_screen_settling_test: round $round ends with full screen $state, the setting" \
        "last saved at $saved_at s from the last press"
done

# Three round trips at a player's pace: in a window the game stands where
# it did.
for trip in 1 2 3; do
    wmctrl -i -r "$wid" -b add,fullscreen
    wait_agreeing true "full screen on round trip $trip"
    wmctrl -i -r "$wid" -b remove,fullscreen
    wait_agreeing false "back in the window on round trip $trip"
done
[ "$(frame_at)" = "$frame" ] ||
    fail "the window's frame at $(frame_at) after the round trips, at $frame before"
shoot "$work/window.png"
keep_pictures
kill "$pid" 2>/dev/null
echo "full_screen_settling_test: under $manager the game settled with the manager after every" \
    "round; in a window its content at $windowed_at every time"
echo "full_screen_settling_test: passed"
