#!/usr/bin/env bash
# A new player's game that opens with a message box, under a window manager:
# the player's file is damaged, so the game starts afresh (a new player
# plays in full screen) and says so in a box. While the box is up the
# manager's full-screen key is pressed twice (out of the state the window
# is in and back): the box keeps the keyboard's focus through both, and
# Return, pressed wherever the focus is, answers the box rather than the
# game. Then the game comes up in full screen, held so by the manager and
# covering the screen with the whole main menu drawn at the screen's size.
#
#   box_at_start_full_screen_test.sh <program> <Resources folder>
#                                    <full_screen_request program>
#                                    <openbox|fluxbox|i3> <screen, WxH>
set -u
script="$0"
request="$3"
source "$(dirname "$0")/desktop_helpers.sh"
source "$(dirname "$0")/full_screen_helpers.sh"
full_screen_test_start "$@"

# The damaged file's one player played in a window: the new player does not.
start_with_box
focus_on_box() { focus_within "$message_box"; }
wait_until "the keyboard focus on the box" focus_on_box

# The window and the manager's state still: the game has done what it does
# at its start while the box is up.
window_state() { echo "$(held) $(content)"; }
wait_still "the game's window still while the box is up" window_state
first=$(held)
echo "box_at_start_full_screen_test: under $manager the box is up, the game's window at" \
    "$(content), held in full screen: $first"

# The manager's key twice, each time out of the state the manager holds then
# (the game holds back the desktop's switch while the box is up), each answered.
for press in 1 2; do
    if [ "$(held)" = true ]; then ask=remove; else ask=add; fi
    "$request" "$ask" "$wid" --answered ||
        fail "the manager did not answer the request to $ask full screen"
    focus_left() {
        echo "the keyboard focus on $(xdotool getwindowfocus 2>/dev/null), the box $message_box," \
            "the game's window $wid"
    }
    try_until focus_on_box ||
        fail "the box lost the keyboard's focus with the request to $ask full screen: $(focus_left)"
    box || fail "the box went with the request to $ask full screen"
done
shoot "$work/box.png"

# Return where the focus is.
xdotool key --clearmodifiers Return
try_until box_gone || fail "Return did not answer the box: $(focus_left)"
wait_until "the main menu" traced "screen DialogHandler MainMenuDialog"

# Full screen for good, the menu drawn whole over the screen.
try_until held_steadily ||
    fail "the game not in full screen after the box: the manager's full screen $(held)," \
        "the window's content at $(content)$(outside)"
wait_until "the whole main menu over the screen" menu_seen
full_screen_held || fail "the game left full screen: the window's content at $(content)"
[ "$(grep -c "^sortomatica trace: message box " "$trace")" = 1 ] ||
    fail "not one message box in the trace"
keep_pictures
kill "$pid" 2>/dev/null
echo "box_at_start_full_screen_test: under $manager on $xvfb_screen the box kept the keyboard" \
    "through the manager's key, Return answered it, and the game came up in full screen"
echo "box_at_start_full_screen_test: passed"
