#!/usr/bin/env bash
# The real program in a real window under Xvfb, as a player starts it: the
# window appears at 800 x 600, the loading cover or the publisher's logo is
# the first thing shown, then the publisher's and the developer's logos, then
# the main menu. A new player asks for the endless game, types a name and
# gets the world map (the name already saved), goes back with Esc, looks at
# the high scores and comes back with "Done", changes the effects volume in
# the settings and saves, adds a second player in the player list and comes
# back with "Done"; Ctrl+Q ends the program with exit code 0.
#
#   smoke_test.sh <program> <Resources folder of the build> <start_pictures>
#
# The program's developer trace (SORTOMATICA_TRACE) says when a screen is
# there; the test waits for those lines, with generous limits (a loaded
# machine is slow, never wrong), and only then looks at the screen. The
# pictures are compared with the Resources folder given, so a program that
# lost a picture of its own fails.
set -u
script="$0"
. "$(dirname "$0")/desktop_helpers.sh"
# A first run, no preferences yet, on an Xvfb of its own.
game_test "$@"
watch="$3"
# The pictures' times count from the program's start on bash's own clock.
[ -n "${EPOCHREALTIME:-}" ] || { echo "smoke: needs bash 5 or later"; exit 1; }

# The pictures of the screen are uncompressed: quick to take on a busy
# machine.
quick=(-depth 8)
# Takes pictures until one looks like the given picture (the fade into a
# screen ends a little after the trace names it); the last one stays in the
# file named.
wait_until_looks_like() { try_until screen_looks_like "$1" "$2" "$3" "${quick[@]}"; }

# The pictures taken while the trace named one screen from before the
# picture until after it (the display may still show the frame before for
# a moment after a trace line: the present reaches the X server later, so
# each screen is looked for in all of its pictures).
pictures_of() { grep -lxF "$1" "$work"/shot-*.screen 2>/dev/null | sed 's/\.screen$/.ppm/'; }
# Whether one of the screen's pictures looks like the given picture.
screen_showed() {
    local shot
    for shot in $(pictures_of "$1"); do
        looks_like "$shot" "$2" 0.06 && return 0
    done
    return 1
}

start_us=${EPOCHREALTIME//[.,]/}
SORTOMATICA_TRACE=1 "$bin" 2>"$trace" &
pid=$!
# Pictures only, one every 20 ms from one running process, from the start
# until the trace reaches the main screen: they are looked at afterwards, so
# that looking takes none of the two seconds each logo is on screen.
"$watch" "$trace" "$work" "$pid" DialogHandler "$limit" "$start_us" >"$work/shots" &
watch_pid=$!

wait_until "window of class sortomatica" find_game_window
wid=$found
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "800x600" ] || fail "window is $geometry, not 800x600"
# Keep the game's own pointer out of the pictures.
xdotool mousemove 799 599

wait "$watch_pid"
case $? in
    0) ;;
    3) fail "the program ended before its main screen" ;;
    *) fail "the pictures of the start could not be taken up to the main screen" ;;
esac
shots=$(cat "$work/shots")
wait_for_screen "DialogHandler"

# The first picture the player saw was the cover or the first logo, and each
# logo was on screen while the splash said so.
first=""
for n in $(seq 1 "$shots"); do
    case "$(cat "$work/shot-$n.screen" 2>/dev/null)" in
        "" | "SplashScreenController publisherLogo.jpg") ;;
        *) break ;;
    esac
    if looks_like "$work/shot-$n.ppm" "$resources/shared/loadingCover.png" 0.06 ||
        looks_like "$work/shot-$n.ppm" "$resources/shared/publisherLogo.jpg" 0.06; then
        first=$(cat "$work/shot-$n.time")
        break
    fi
done
[ -n "$first" ] || fail "neither the loading cover nor the publisher logo came first ($shots pictures)"
[ -n "$(pictures_of "SplashScreenController publisherLogo.jpg")" ] ||
    fail "no picture taken while the splash showed the publisher logo"
screen_showed "SplashScreenController publisherLogo.jpg" "$resources/shared/publisherLogo.jpg" ||
    fail "no publisher logo while the splash showed it"
[ -n "$(pictures_of "SplashScreenController developerLogo.jpg")" ] ||
    fail "no picture taken while the splash showed the developer logo"
screen_showed "SplashScreenController developerLogo.jpg" "$resources/shared/developerLogo.jpg" ||
    fail "no developer logo while the splash showed it"

# The main menu after the fade: its background with the greeting and the
# buttons over it.
xdotool mousemove 798 598 mousemove 799 599
wait_until_looks_like "$work/main.ppm" "$resources/shared/menubackground.jpg" 0.08 ||
    fail "the main menu did not follow the logos (difference from menubackground.jpg $(difference "$work/main.ppm" "$resources/shared/menubackground.jpg"))"
echo "smoke: first picture after $first s, $shots pictures up to the main menu"
timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true

# "Play Endless Game" (the second button, centred on x 240): no player yet,
# so the name entry comes first, filled with the account's full name.
new_endless_player "Ann"
prefs="$XDG_CONFIG_HOME/Pellworks/garbageGame.xml"

# Hawaii's button on the map: its picture drawn 2 pixels up and left of its
# 150 x 100 place at (0, 258), over the map.
convert "$resources/shared/worldMap.jpg" "$resources/HI/locationButton.png" \
    -geometry -2+256 -composite -crop 150x100+0+258 +repage "$work/hawaii.png"
hawaii_seen() {
    shoot "$work/map.ppm" "${quick[@]}"
    convert "$work/map.ppm" -crop 150x100+0+258 +repage "$work/map-hawaii.png"
    looks_like "$work/map-hawaii.png" "$work/hawaii.png" 0.06
}
try_until hawaii_seen ||
    fail "no Hawaii button on the map (difference $(difference "$work/map-hawaii.png" "$work/hawaii.png"))"

menus=$(screen_count "DialogHandler MainMenuDialog")
xdotool key --clearmodifiers Escape
wait_for_screen "DialogHandler MainMenuDialog" "$menus"
wait_until_looks_like "$work/menu-again.ppm" "$resources/shared/menubackground.jpg" 0.08 ||
    fail "Esc on the map did not lead back to the menu"

# "High Scores" (the fifth button), then its "Done" at (322, 539).
click_at 240 440
wait_for_screen "DialogHandler HighScoresDialog"
wait_until_looks_like "$work/scores.ppm" "$resources/shared/scoreBoard.jpg" 0.08 ||
    fail "no high-score board (difference from scoreBoard.jpg $(difference "$work/scores.ppm" "$resources/shared/scoreBoard.jpg"))"
menus=$(screen_count "DialogHandler MainMenuDialog")
click_at 397 554
wait_for_screen "DialogHandler MainMenuDialog" "$menus"
echo "smoke: name entry, world map, high scores and back to the menu"

# "Customize" (the third button): the settings in the large frame, both
# volume knobs at 100 (16 wide, centred 196 right of the sliders' left 456,
# over the track's right cap).
menus=$(screen_count "DialogHandler MainMenuDialog")
click_at 240 340
wait_for_screen "DialogHandler CustomizeDialog"
large="$resources/shared/dialogLarge.png"
convert "$large" -crop 600x60+25+330 +repage "$work/frame-inside.png"
for row in 0 1; do
    convert "$large" -crop 30x30+561+$((195 + 40 * row)) +repage \
        \( "$resources/shared/interface_slider_track.png" -crop 20x30+40+0 +repage \) \
        -geometry +0+0 -composite "$resources/shared/interface_slider_knob.png" \
        -geometry +8+0 -composite "$work/knob-$row.png"
done
settings_seen() {
    shoot "$work/settings.ppm" "${quick[@]}"
    convert "$work/settings.ppm" -crop 600x60+100+410 +repage "$work/settings-inside.png"
    convert "$work/settings.ppm" -crop 30x30+636+275 +repage "$work/settings-knob-0.png"
    convert "$work/settings.ppm" -crop 30x30+636+315 +repage "$work/settings-knob-1.png"
    looks_like "$work/settings-inside.png" "$work/frame-inside.png" 0.08 &&
        looks_like "$work/settings-knob-0.png" "$work/knob-0.png" 0.08 &&
        looks_like "$work/settings-knob-1.png" "$work/knob-1.png" 0.08
}
try_until settings_seen ||
    fail "no settings screen with both knobs at 100 (frame $(difference "$work/settings-inside.png" "$work/frame-inside.png"), knobs $(difference "$work/settings-knob-0.png" "$work/knob-0.png") $(difference "$work/settings-knob-1.png" "$work/knob-1.png"))"

# The effects knob dragged to the track's middle (4 + 96 right of 456),
# then "Save" (x 409, y 480): the menu again, and the file holds the volume.
xdotool mousemove --window "$wid" 652 290
sleep 0.1
xdotool mousedown 1
xdotool mousemove --window "$wid" 600 290
sleep 0.1
xdotool mousemove --window "$wid" 556 290
sleep 0.1
xdotool mouseup 1
click_at 484 495
wait_for_screen "DialogHandler MainMenuDialog" "$menus"
volume=$(tr -d ' \t\n' <"$prefs" | grep -o 'effectsVolume</key><integer>[0-9]*' | grep -o '[0-9]*$')
[ -n "$volume" ] && [ "$volume" -ge 45 ] && [ "$volume" -le 55 ] ||
    fail "the saved effects volume is '$volume', not about 50"

# "Change Player" (the sixth button), "New Player" (x 146, y 420), the name
# "Bo" and Return: the list again with two boxes, Bo's unticked at top 227;
# "Done" (x 322, y 480) leads back to the menu.
click_at 240 490
wait_for_screen "DialogHandler ChangePlayerDialog"
names=$(screen_count "DialogHandler PlayerNameDialog")
lists=$(screen_count "DialogHandler ChangePlayerDialog")
click_at 221 435
wait_for_screen "DialogHandler PlayerNameDialog" "$names"
xdotool key --clearmodifiers --delay 20 $(printf 'BackSpace %.0s' $(seq 1 40))
xdotool type --delay 50 "Bo"
xdotool key --clearmodifiers Return
wait_for_screen "DialogHandler ChangePlayerDialog" "$lists"
grep -q "Bo" "$prefs" 2>/dev/null || fail "the preferences file does not hold the new player"
convert "$large" -crop 40x40+21+147 +repage "$resources/shared/interface_checkbox_off.png" \
    -geometry +0+0 -composite "$work/box-off.png"
second_box_seen() {
    shoot "$work/list.ppm" "${quick[@]}"
    convert "$work/list.ppm" -crop 40x40+96+227 +repage "$work/list-box.png"
    looks_like "$work/list-box.png" "$work/box-off.png" 0.08
}
try_until second_box_seen ||
    fail "no second box in the player list (difference $(difference "$work/list-box.png" "$work/box-off.png"))"
menus=$(screen_count "DialogHandler MainMenuDialog")
click_at 397 495
wait_for_screen "DialogHandler MainMenuDialog" "$menus"
echo "smoke: settings saved, a second player added, back to the menu"

quit_with_ctrl_q
echo "smoke: window 800x600, cover, logos and menu in order, Ctrl+Q quit with exit code 0"
