#!/usr/bin/env bash
# My Awards in the real window, for a saved player who holds two awards (the
# first and the eighth of the game): "Awards" on the menu shows the grid with
# both thumbnails on their slots; a click on the eighth presents it with its
# large picture in the middle of the screen; "OK" leads back to the grid,
# "Done" to the menu, and Ctrl+Q ends the program with exit code 0.
#
#   awards_window_test.sh <program> <Resources folder of the build>
#
# The test waits for the program's own trace lines (SORTOMATICA_TRACE), with
# generous limits, and only then looks at the screen.
set -u
script="$0"
. "$(dirname "$0")/desktop_helpers.sh"
game_test "$@"

# The saved player: windowed, past the tutorial, holding "basicSatisfied"
# (slot 0) and "6Bicycles" (slot 7).
mkdir -p "$XDG_CONFIG_HOME/Pellworks"
id="0A1B2C3D-0000-4000-8000-00000000A0A7"
cat >"$XDG_CONFIG_HOME/Pellworks/garbageGame.xml" <<EOF
<?xml version="1.0"?>
<xmldict version="1.1"><key>UserProfiles</key><dict><key>0</key><dict><key>myAwards</key><dict><key>basicSatisfied</key><true/><key>6Bicycles</key><true/></dict><key>ID</key><string>$id</string><key>Name</key><string>Ann</string><key>fullScreen</key><false/><key>seenTutorial</key><true/></dict></dict><key>CurrentProfile</key><string>$id</string></xmldict>
EOF

# Takes pictures until the part of the screen (WxH+X+Y) looks like the
# picture given; fails naming what did not come.
wait_for_picture() {
    local what="$1" crop="$2" expected="$3"
    part_seen() {
        shoot "$work/screen.png"
        crop "$work/screen.png" "$crop" "$work/part.png"
        looks_like "$work/part.png" "$expected"
    }
    wait_until "$what" part_seen
}

start_game

# "Awards", the fourth button of the menu's column (centred on x 240).
grids=$(screen_count "DialogHandler MyAwardsDialog")
click_at 240 390
wait_for_screen "DialogHandler MyAwardsDialog" "$grids"

# Each thumbnail: its Small picture drawn 2 px up and left of its slot over
# the grid's background; looked at above its caption.
huge="$resources/shared/dialogHuge.jpg"
convert "$huge" "$resources/awards/satisfiedCustomer50Small.png" -geometry +46+103 -composite \
    -crop 126x60+48+105 +repage "$work/award0.png"
convert "$huge" "$resources/awards/sixBicyclesSmall.png" -geometry +327+213 -composite \
    -crop 126x60+329+215 +repage "$work/award7.png"
wait_for_picture "thumbnail of award 0" 126x60+48+105 "$work/award0.png"
wait_for_picture "thumbnail of award 7" 126x60+329+215 "$work/award7.png"
# Slot 1 stays empty: nothing but the background there.
crop "$huge" 126x60+188+105 "$work/empty.png"
wait_for_picture "empty slot 1" 126x60+188+105 "$work/empty.png"
echo "awards_window_test: the grid shows both awards on their slots"

# The eighth award: its large picture centred on the screen.
large="$resources/awards/sixBicyclesLarge.png"
read -r width height < <(identify -format '%w %h' "$large")
left=$(((800 - width) / 2))
top=$(((600 - height) / 2))
convert -size 800x600 xc:black "$resources/shared/dialogLarge.png" -geometry +75+80 -composite \
    "$large" -geometry "+$left+$top" -composite \
    -crop "${width}x${height}+$left+$top" +repage "$work/large.png"
shows=$(screen_count "DialogHandler AwardWonDialog")
click_at 369 235
wait_for_screen "DialogHandler AwardWonDialog" "$shows"
wait_for_picture "large picture of award 7" "${width}x${height}+$left+$top" "$work/large.png"
echo "awards_window_test: the award's presentation shows its picture in the middle"

# "OK" (322, 480, 150 wide): the grid again, with its thumbnails.
grids=$(screen_count "DialogHandler MyAwardsDialog")
click_at 397 495
wait_for_screen "DialogHandler MyAwardsDialog" "$grids"
wait_for_picture "grid after OK" 126x60+329+215 "$work/award7.png"

# "Done" (322, 539): the menu.
menus=$(screen_count "DialogHandler MainMenuDialog")
click_at 397 554
wait_for_screen "DialogHandler MainMenuDialog" "$menus"
echo "awards_window_test: OK leads back to the grid, Done to the menu"

quit_with_ctrl_q
echo "awards_window_test: Ctrl+Q quit with exit code 0"
