#!/usr/bin/env bash
# Full screen in a real window on a 1024 x 768 screen, as a new player
# starts the game (full screen is on by default).
#
#   full_screen_test.sh <program> <Resources folder> --window-manager <openbox|fluxbox>
#       Under a window manager that honours full-screen requests: the main
#       menu fills the screen, the 800 x 600 frame scaled to 1024 x 768;
#       "Customize" clicked at its scaled place opens the settings;
#       unticking "Play Game In Full Screen" there gives an 800 x 600
#       window again, the settings drawn 1:1 in it, its content centred on
#       the screen. The player moves the window; full screen switched on
#       and off four times more brings it back to that place every time.
#       (A new player: the name entry comes before the settings.)
#   full_screen_test.sh <program> <Resources folder> --bare
#       Without a window manager nobody makes the window full screen: it
#       stays 800 x 600 and must show the whole menu 1:1, not a part of a
#       scaled one; "Customize" clicked in the window opens the settings.
set -u
script="$0"
mode="$3"
manager="${4:-}"
xvfb_screen=1024x768
source "$(dirname "$0")/desktop_helpers.sh"
game_test "$@"
touch "$trace"

if [ "$mode" = --window-manager ]; then
    start_window_manager "$manager"
fi

SORTOMATICA_TRACE=1 "$bin" 2>"$trace" &
pid=$!
wait_until "the main menu in the trace" screen_reached "DialogHandler MainMenuDialog"
wait_until "a window of class sortomatica" find_game_window
wid=$found
xdotool mousemove 1023 767

# What the player sees of the game: the whole screen scaled down to the
# frame's size under the window manager, the window's own place without.
seen() {
    shoot "$work/screen.png"
    if [ "$mode" = --window-manager ]; then
        convert "$work/screen.png" -resize 800x600! "$1"
    else
        window_geometry "$wid"
        crop "$work/screen.png" "${WIDTH}x${HEIGHT}+$X+$Y" "$1"
    fi
}
menu_seen() {
    seen "$work/menu.png"
    looks_like "$work/menu.png" "$resources/shared/menubackground.jpg" 0.08
}
wait_until "whole main menu on the screen" menu_seen
echo "full_screen_test: the main menu seen whole ($(difference "$work/menu.png" "$resources/shared/menubackground.jpg"))"
keep_pictures

timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true

sized() {
    window_geometry "$wid"
    [ "${WIDTH}x${HEIGHT}" = "$1" ]
}
full_screen() { sized 1024x768; }

# A point of the 800 x 600 frame where the player sees it. Not click_at: the
# frame may be scaled to the screen, and the pointer stays where it clicked.
click_frame() {
    if full_screen; then
        xdotool mousemove $(($1 * 1024 / 800)) $(($2 * 768 / 600))
    else
        xdotool mousemove --window "$wid" "$1" "$2"
    fi
    sleep 0.1
    xdotool click 1
}

# "Customize", the third button of the menu: a new player gives a name
# first.
click_frame 240 340
wait_until "the name entry in the trace" screen_reached "DialogHandler PlayerNameDialog"
xdotool key --clearmodifiers --delay 20 $(printf 'BackSpace %.0s' $(seq 1 40))
xdotool type --delay 50 "Ann"
xdotool key --clearmodifiers Return
wait_until "the settings in the trace" screen_reached "DialogHandler CustomizeDialog"

# The settings' frame, drawn over the menu's background.
crop "$resources/shared/dialogLarge.png" 600x60+25+330 "$work/frame-inside.png"
settings_seen() {
    seen "$work/settings.png"
    crop "$work/settings.png" 600x60+100+410 "$work/settings-inside.png"
    looks_like "$work/settings-inside.png" "$work/frame-inside.png" 0.08
}
wait_until "the settings on the screen" settings_seen

if [ "$mode" = --window-manager ]; then
    window_geometry "$wid"
    [ "${WIDTH}x${HEIGHT}" = 1024x768 ] || fail "the full-screen window is ${WIDTH}x${HEIGHT}"
    # "Play Game In Full Screen": its box at the row's left, (96, 227).
    switch_full_screen() { click_frame 116 249; }
    switch_full_screen
    mode=--bare
    wait_until "an 800 x 600 window after full screen was switched off" sized 800x600
    xdotool mousemove 1023 767
    wait_until "the settings 1:1 in the window" settings_seen
    echo "full_screen_test: full screen off gives an 800 x 600 window"

    # Where the window's content stands on the screen, as "x,y".
    content_at() {
        xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $NF }
            /Absolute upper-left Y/ { y = $NF } END { print x "," y }'
    }
    at() { [ "$(content_at)" = "$1" ]; }
    # The game started in full screen: its content comes back centred.
    centre="$(((1024 - 800) / 2)),$(((768 - 600) / 2))"
    wait_until "the window's content centred at $centre" at "$centre"
    xdotool windowmove --sync "$wid" 200 150
    moved() { ! at "$centre"; }
    wait_until "the window moved by the player" moved
    placed=$(content_at)
    for cycle in 2 3 4 5; do
        switch_full_screen
        wait_until "full screen again ($cycle)" full_screen
        switch_full_screen
        wait_until "an 800 x 600 window again ($cycle)" sized 800x600
        wait_until "the window's content back at $placed ($cycle)" at "$placed"
    done
    echo "full_screen_test: full screen off five times under $manager: the window's content" \
        "at $centre, then at $placed four times after the player moved it"
fi
keep_pictures
kill "$pid" 2>/dev/null
echo "full_screen_test: passed"
