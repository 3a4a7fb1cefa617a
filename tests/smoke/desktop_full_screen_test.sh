#!/usr/bin/env bash
# The desktop's own full screen (the window manager's key, a task bar's
# menu: the standard request to add or remove _NET_WM_STATE_FULLSCREEN, sent
# to the root window) in a real window, under a window manager or none, on
# a screen of the size given.
#
#   desktop_full_screen_test.sh <program> <Resources folder>
#                               <full_screen_request program>
#                               <openbox|fluxbox|bare> <screen, WxH>
#
# A player who plays in a window asks the window manager for full screen on
# the main menu: the game switches as its own switch does, the content at
# 0,0 at the screen's size, the menu seen whole (the frame scaled to the
# screen), and the player's setting saved on. The settings show "Play Game
# In Full Screen" ticked; the manager asked to leave full screen there puts
# the window back where it was, the box unticked and the setting saved off.
# Full screen switched on by the box and taken back by the manager gives
# the window back again; switched on by the box and cancelled with Escape,
# too, the setting left off. Without a window manager nobody answers the
# request, and a full-screen state written on the window by another program
# asks for nothing: the window stays as it was, the setting off.
set -u
script="$0"
request="$3"
source "$(dirname "$0")/desktop_helpers.sh"
source "$(dirname "$0")/full_screen_helpers.sh"
full_screen_test_start "$@"

# A player who plays in a window.
prefs="$XDG_CONFIG_HOME/Pellworks/garbageGame.xml"
write_one_player "$prefs" false
saved() { [ "$(saved_setting)" = "$1" ]; }

start_to_menu

wait_until "the main menu in a window" menu_seen
windowed_at=$(content)
echo "desktop_full_screen_test: the game starts in a window at $windowed_at"
back_in_place() { [ "$(content)" = "$windowed_at" ]; }
# Waits for the window back where it was, naming where it is when it does not come.
wait_back() {
    try_until back_in_place ||
        fail "the window not back at $windowed_at $1: its content at $(content)"
}
timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true

# A click on the frame, the pointer out of the way afterwards (the game
# draws its own where it last saw it).
click_away() {
    click_frame "$@"
    xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
}
ask() { "$request" "$1" "$wid" || fail "the request to $1 full screen could not be sent"; }

open_settings() {
    local before
    before=$(screen_count "DialogHandler CustomizeDialog")
    click_away 240 340
    wait_until "the settings in the trace" screen_reached "DialogHandler CustomizeDialog" "$before"
}

if [ "$manager" = bare ]; then
    # Nobody takes the request, and the state written by another program
    # is no manager's: the game stays in its window, the setting off, and
    # the settings opened afterwards show it so.
    ask add
    xprop -id "$wid" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_FULLSCREEN ||
        fail "the window's state could not be written"
    open_settings
    wait_until "the settings with the box unticked" box_shows unticked
    back_in_place || fail "the window moved without a window manager: its content at $(content)"
    saved false || fail "the setting is saved $(saved_setting) without a window manager"
    keep_pictures
    kill "$pid" 2>/dev/null
    echo "desktop_full_screen_test: nothing changed without a window manager"
    echo "desktop_full_screen_test: passed"
    exit 0
fi

# The manager's full screen on the main menu: the frame covers the screen,
# scaled, and the player's setting is saved on.
ask add
wait_until "full screen after the manager's request" full_screen
wait_until "the whole main menu on the screen" menu_seen
cp "$work/screen.png" "$work/menu-full-screen.png"
wait_until "the setting saved on" saved true
echo "desktop_full_screen_test: the manager's full screen covers the screen with the menu" \
    "($(difference "$work/menu.png" "$resources/shared/menubackground.jpg")), the setting saved on"

# The settings show it; the manager's request to leave there gives the window
# back where it was, the box unticked, the setting saved off.
open_settings
wait_until "the settings covering the screen, the box ticked" box_shows ticked
full_screen || fail "the settings do not cover the screen: the content at $(content)"
ask remove
wait_back "after the manager's request to leave"
wait_until "the settings in the window, the box unticked" box_shows unticked
cp "$work/screen.png" "$work/settings-window.png"
wait_until "the setting saved off" saved false

# The game's own switch on, the manager's request to leave: the window back
# again, the box unticked.
click_away 116 249
wait_until "full screen by the game's own switch" full_screen
wait_until "the settings covering the screen, the box ticked" box_shows ticked
ask remove
wait_back "after the game's own full screen and the manager's request to leave"
wait_until "the box unticked after the manager's request" box_shows unticked

# The game's own switch on once more and Escape, the settings' Cancel: the
# display goes back to the saved setting, the window where it was, and the
# manager's answers to the game's own two requests switch nothing back: the
# setting stays off, and the settings opened again show it.
click_away 116 249
wait_until "full screen by the game's own switch again" full_screen
menus=$(screen_count "DialogHandler MainMenuDialog")
timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true
xdotool key --clearmodifiers Escape
wait_back "after Escape left the settings in full screen"
wait_until "the main menu again in the trace" screen_reached "DialogHandler MainMenuDialog" "$menus"
open_settings
wait_until "the settings again, the box unticked" box_shows unticked
saved false || fail "the setting is saved $(saved_setting) after Escape left the settings"

# And the manager's full screen over the settings ticks the box.
ask add
wait_until "full screen over the settings" full_screen
wait_until "the settings covering the screen, the box ticked" box_shows ticked
cp "$work/screen.png" "$work/settings-full-screen.png"
wait_until "the setting saved on" saved true
echo "desktop_full_screen_test: under $manager the manager's requests switch full screen on and" \
    "off as the game's own switch does; the window back at $windowed_at each time"
keep_pictures
kill "$pid" 2>/dev/null
echo "desktop_full_screen_test: passed"
