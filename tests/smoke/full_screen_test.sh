#!/usr/bin/env bash
# Full screen in a real window, as a new player starts the game (full screen
# is on by default), under a window manager or none, on a screen of the size
# given.
#
#   full_screen_test.sh <program> <Resources folder> <plant_frame_program>
#                       <openbox|fluxbox|bare> <screen, WxH>
#
# Full screen covers the screen: the game's content stands at 0,0 at the
# screen's size, and the main menu is seen whole, the 800 x 600 frame scaled
# to the screen. "Customize" clicked at its scaled place opens the settings
# (a new player gives a name first). Unticking "Play Game In Full Screen"
# gives a window: 800 x 600 with the settings drawn 1:1 where the screen
# holds it with its frame, else smaller, the frame scaled into it, and its
# frame (title bar and borders) inside the screen; its content centred the
# first time. The player moves the window; full screen switched on and off
# five times more covers the screen, the settings seen whole, every time and
# brings the window back to that place. Then, full screen left on, the game
# starts again from the saved profile straight into the first day: the
# plant covers the screen, its head-up display down to the bottom row as
# the same day's frame composed headless shows it.
set -u
script="$0"
frame_program="$3"
manager="$4"
xvfb_screen="$5"
screen_width=${xvfb_screen%x*}
screen_height=${xvfb_screen#*x}
source "$(dirname "$0")/desktop_helpers.sh"
game_test "$@"
touch "$trace"
[ "$manager" = bare ] || start_window_manager "$manager"

SORTOMATICA_TRACE=1 "$bin" 2>"$trace" &
pid=$!
wait_until "the main menu in the trace" screen_reached "DialogHandler MainMenuDialog"
wait_until "a window of class sortomatica" find_game_window
wid=$found
xdotool mousemove $((screen_width - 1)) $((screen_height - 1))

# Where the window's content stands on the screen and its size, as
# "x,y WxH"; and its frame's place and size the same way.
content() {
    xwininfo -id "$wid" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print x "," y " " w "x" h }'
}
outer() {
    local at size l=0 r=0 t=0 b=0 extents
    read -r at size <<<"$(content)"
    extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$extents" ] && IFS=', ' read -r l r t b <<<"$extents"
    echo "$((${at%,*} - l)) $((${at#*,} - t)) $((${size%x*} + l + r)) $((${size#*x} + t + b))"
}
full_screen() { [ "$(content)" = "0,0 ${xvfb_screen}" ]; }
windowed() { ! full_screen && [ -n "$(content)" ]; }

# What the player sees of the game as an 800 x 600 picture: the whole screen
# in full screen, the window's content otherwise, scaled where it is not
# 800 x 600 (ImageMagick's scaling against the game's: a little blur).
seen() {
    local at size
    shoot "$work/screen.png"
    read -r at size <<<"$(content)"
    if [ "$at" = "0,0" ] && [ "$size" = "$xvfb_screen" ]; then
        convert "$work/screen.png" -resize 800x600! "$1"
    else
        convert "$work/screen.png" -crop "$size+${at%,*}+${at#*,}" +repage -resize 800x600! "$1"
    fi
}
menu_seen() {
    seen "$work/menu.png"
    looks_like "$work/menu.png" "$resources/shared/menubackground.jpg" 0.08
}
wait_until "full screen at the start" full_screen
wait_until "whole main menu on the screen" menu_seen
echo "full_screen_test: the main menu covers the screen ($(difference "$work/menu.png" \
    "$resources/shared/menubackground.jpg"))"

timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true

# A point of the 800 x 600 frame where the player sees it. Not click_at: the
# frame may be scaled, and the pointer stays where it clicked.
click_frame() {
    local at size width height
    read -r at size <<<"$(content)"
    width=${size%x*}
    height=${size#*x}
    xdotool mousemove $((${at%,*} + $1 * width / 800)) $((${at#*,} + $2 * height / 600))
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
wait_until "the settings covering the screen" settings_seen
full_screen || fail "the settings do not cover the screen: the content at $(content)"

# The window as it must be outside full screen: the frame inside the
# screen, the content 800 x 600 where that fits, else smaller with the
# frame's shape.
window_fits() {
    local left top width height size
    windowed || return 1
    read -r left top width height <<<"$(outer)"
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le "$screen_width" ] &&
        [ $((top + height)) -le "$screen_height" ] || return 1
    size=$(content)
    size=${size#* }
    if [ $((800 + width - ${size%x*})) -le "$screen_width" ] &&
        [ $((600 + height - ${size#*x})) -le "$screen_height" ]; then
        [ "$size" = 800x600 ]
    else
        [ $((${size%x*} * 3 - ${size#*x} * 4)) -ge -4 ] &&
            [ $((${size%x*} * 3 - ${size#*x} * 4)) -le 4 ]
    fi
}
# "Play Game In Full Screen": its box at the row's left, (96, 227).
switch_full_screen() { click_frame 116 249; }
switch_full_screen
wait_until "a window inside the screen after full screen was switched off" window_fits
xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
wait_until "the settings whole in the window" settings_seen
echo "full_screen_test: full screen off gives a window at $(content), its frame $(outer)"
shoot "$work/windowed.png"

# The game started in full screen: its content comes back centred (on a
# small screen, in the middle of the screen's work area).
at() { [ "$(content | cut -d' ' -f1)" = "$1" ]; }
read -r left top width height <<<"$(outer)"
size=$(content)
size=${size#* }
centre="$(((screen_width - ${size%x*}) / 2)),$(((screen_height - ${size#*x}) / 2))"
if [ "$width" -le "$screen_width" ] && [ "${size}" = 800x600 ]; then
    wait_until "the window's content centred at $centre" at "$centre"
fi
# Moved where its frame stays inside the screen.
move_x=$((screen_width - width < 20 ? screen_width - width : 20))
move_y=$((screen_height - height < 30 ? screen_height - height : 30))
xdotool windowmove --sync "$wid" "$move_x" "$move_y"
moved() { ! at "$centre"; }
wait_until "the window moved by the player" moved
placed=$(content | cut -d' ' -f1)
for cycle in 1 2 3 4 5; do
    switch_full_screen
    wait_until "full screen again ($cycle)" full_screen
    xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
    wait_until "the settings covering the screen ($cycle)" settings_seen
    full_screen || fail "full screen did not hold ($cycle): the content at $(content)"
    switch_full_screen
    wait_until "a window again ($cycle)" window_fits
    wait_until "the window's content back at $placed ($cycle)" at "$placed"
done
echo "full_screen_test: full screen on and off five times under $manager: the screen covered" \
    "each time; the window's content at $placed each time after the player moved it"

# Full screen left on for the next start, saved with the profile.
switch_full_screen
wait_until "full screen for the next start" full_screen
quit_with_ctrl_q

# The plant from the profile that starts in full screen: its display, down
# to the bottom row, against the same day's frame composed headless (the
# window's frame may be a little further into the day: the clock hand).
SDL_VIDEODRIVER=dummy SORTOMATICA_DAY=1-1 "$frame_program" "$bin" "$work/headless.png" \
    2>>"$work/errors.log" || fail "the headless plant frame could not be made"
display="406x118+188+482"
crop "$work/headless.png" "$display" "$work/headless-hud.png"
crop "$work/headless.png" 800x6+0+594 "$work/headless-bottom.png"
: >"$trace"
SORTOMATICA_TRACE=1 SORTOMATICA_DAY=1-1 "$bin" 2>"$trace" &
pid=$!
wait_until "the plant in the trace" screen_reached TheGameCoreObject
xdotool mousemove $((screen_width - 1)) 0
hud_seen() {
    seen "$work/plant.png"
    crop "$work/plant.png" "$display" "$work/plant-hud.png"
    crop "$work/plant.png" 800x6+0+594 "$work/plant-bottom.png"
    looks_like "$work/plant-hud.png" "$work/headless-hud.png" 0.04 &&
        looks_like "$work/plant-bottom.png" "$work/headless-bottom.png" 0.04
}
wait_until "the plant's display whole on the screen" hud_seen
full_screen || fail "the plant does not cover the screen: the content at $(content)"
echo "full_screen_test: the plant covers the screen, its display seen to the bottom row" \
    "($(difference "$work/plant-hud.png" "$work/headless-hud.png"))"
keep_pictures
kill "$pid" 2>/dev/null
echo "full_screen_test: passed"
