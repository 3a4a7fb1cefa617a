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
source "$(dirname "$0")/desktop_helpers.sh"
source "$(dirname "$0")/full_screen_helpers.sh"
full_screen_test_start "$@"

start_to_menu

# The window's frame's place and size, as "x y W H".
outer() {
    local at size l=0 r=0 t=0 b=0 extents
    read -r at size <<<"$(content)"
    extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$extents" ] && IFS=', ' read -r l r t b <<<"$extents"
    echo "$((${at%,*} - l)) $((${at#*,} - t)) $((${size%x*} + l + r)) $((${size#*x} + t + b))"
}
windowed() { ! full_screen && [ -n "$(content)" ]; }

wait_until "full screen at the start" full_screen
wait_until "whole main menu on the screen" menu_seen
echo "full_screen_test: the main menu covers the screen ($(difference "$work/menu.png" \
    "$resources/shared/menubackground.jpg"))"

timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true

# "Customize", the third button of the menu: a new player gives a name
# first.
click_frame 240 340
wait_until "the name entry in the trace" screen_reached "DialogHandler PlayerNameDialog"
xdotool key --clearmodifiers --delay 20 $(printf 'BackSpace %.0s' $(seq 1 40))
xdotool type --delay 50 "Ann"
xdotool key --clearmodifiers Return
wait_until "the settings in the trace" screen_reached "DialogHandler CustomizeDialog"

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
SORTOMATICA_TRACE=1 SORTOMATICA_DAY=1-1 "$bin" 2>>"$trace" &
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
