#!/usr/bin/env bash
# A player who plays in a window ticks "Play Game In Full Screen" in the
# settings and saves them on a full disk, under a window manager. The game
# goes full screen with the tick; the save fails, and one box says so. The
# manager may take the game out of full screen to show the box (i3 does):
# that is no request of the player's, and the game goes back to full screen
# once Return has answered the box, without a second save or a second box.
#
#   failed_save_full_screen_test.sh <program> <Resources folder>
#                                   <full_screen_request program>
#                                   <openbox|fluxbox|i3> <screen, WxH>
set -u
script="$0"
source "$(dirname "$0")/desktop_helpers.sh"
source "$(dirname "$0")/full_screen_helpers.sh"
full_screen_test_start "$@"

prefs="$XDG_CONFIG_HOME/Pellworks/garbageGame.xml"
write_one_player "$prefs" false
stored=$(cat "$prefs")

start_to_menu full-disk
wait_until "the main menu in a window" menu_seen
wait_until "the window settled" settled_window

settings=$(screen_count "DialogHandler CustomizeDialog")
click_frame 240 340
wait_until "the settings in the trace" screen_reached "DialogHandler CustomizeDialog" "$settings"
wait_until "the settings in the window, the box unticked" box_shows unticked

# The tick: the game goes full screen at once.
click_frame 116 247
wait_until "the game in full screen with the tick" full_screen_held

# Save, on the full disk.
menus=$(screen_count "DialogHandler MainMenuDialog")
click_frame 484 495
not_saved="message box Your progress could not be saved to "
wait_until "the box in the trace" traced "$not_saved"
wait_until "the box on the screen" box
message_box=$found
wait_until "the keyboard focus on the box" focus_within "$message_box"
shoot "$work/box.png"
xdotool key --clearmodifiers Return
try_until box_gone || fail "Return did not answer the box"
wait_until "the main menu after Save" screen_reached "DialogHandler MainMenuDialog" "$menus"

# Full screen for good, and no second box.
try_until held_steadily ||
    fail "the game not in full screen after the box: the manager's full screen $(held)," \
        "the window's content at $(content)$(outside)"
wait_until "the whole main menu over the screen" menu_seen
box && fail "a second box came up"
[ "$(grep -c "^sortomatica trace: message box " "$trace")" = 1 ] ||
    fail "not one message box in the trace"
[ "$(cat "$prefs")" = "$stored" ] || fail "the player's file changed"
keep_pictures
kill "$pid" 2>/dev/null
echo "failed_save_full_screen_test: under $manager on $xvfb_screen the failed save was told once," \
    "and the game stayed in full screen after the box"
echo "failed_save_full_screen_test: passed"
