#!/usr/bin/env bash
# A day of the plant in the real window, started with the developer aid
# SORTOMATICA_DAY. Hawaii's day 10 ("1-10"): after the logos the plant shows
# with its generated belts, the five machines, the three shelves and the
# chute; a truck backs into its bay and parks; the belts move between two
# pictures; Ctrl+Q ends the program with exit code 0. The endless game at
# Hawaii ("E-1"): the Upgrade button at (505, 519), and no third washer.
#
#   plant_day_test.sh <program> <Resources folder of the build>
#
# Every probe asks whether the screen already shows a picture of the build's
# Resources at its place: that picture laid over the screen changes it only
# a little where it is drawn, and a lot where the floor or something else is.
set -u
script="$0"
. "$(dirname "$0")/desktop_helpers.sh"
game_test "$@"
hawaii="$resources/HI"

# Starts the program on a day, its trace in a file of the day's own.
start_day() {
    trace="$work/trace-$1.log"
    ln -sf "$trace" "$work/errors.log"
    start_game "$1"
}

# Hawaii, day 10.
start_day 1-10

# The plant's fixed parts, over the location's floor: the three belts from
# the top of the screen (items ride on them below y 64), the five machines,
# the three shelves and the chute.
belts=("$hawaii/conveyer.png:114:0" "$hawaii/conveyer.png:50:0" "$hawaii/conveyer.png:-14:0")
washer="$hawaii/washingMachineReady.png"
compactor="$hawaii/compactingMachineReady.png"
shelf="$hawaii/storage.png"
plant_shown() {
    shoot "$work/plant.png"
    shows "$work/plant.png" 206x60+0+0 "${belts[@]}" &&
        shows "$work/plant.png" 90x180+209+74 "$washer:209:74" &&
        shows "$work/plant.png" 90x180+319+74 "$washer:319:74" &&
        shows "$work/plant.png" 90x180+429+74 "$washer:429:74" &&
        shows "$work/plant.png" 100x200+204+285 "$compactor:204:285" &&
        shows "$work/plant.png" 100x200+315+285 "$compactor:315:285" &&
        shows "$work/plant.png" 120x58+421+293 "$shelf:421:293" &&
        shows "$work/plant.png" 120x58+421+360 "$shelf:421:360" &&
        shows "$work/plant.png" 120x58+421+427 "$shelf:421:427" &&
        shows "$work/plant.png" 192x63+0+537 "$hawaii/wasteChute.jpg:0:537"
}
wait_until "the plant's belts, machines, shelves and chute" plant_shown
# A career day has no Upgrade button.
shows "$work/plant.png" 60x60+505+519 "$resources/shared/updateButton.png:505:519" &&
    fail "an Upgrade button on a career day"

# The belts move: a later picture of them differs from the one that showed
# the plant. Looked at first, while the day is young: on a busy machine the
# day may be over (and the belts still) by the time the truck has been seen.
cp "$work/plant.png" "$work/belts-1.png"
belts_moved() {
    shoot "$work/belts-2.png"
    local d
    crop "$work/belts-1.png" 192x470+0+64 "$work/belts-1c.png"
    crop "$work/belts-2.png" 192x470+0+64 "$work/belts-2c.png"
    d=$(difference "$work/belts-1c.png" "$work/belts-2c.png")
    [ -n "$d" ] && less_than 0.002 "$d"
}
wait_until "moving belts" belts_moved

# The first truck backs in, and the trace says where it parked: the
# truck's parked picture in one of the four colours is there, above and
# below its info shield (rows 0-31 and 113-147 of the picture; the truck
# below covers the rest).
truck_parked() { traced "truck 0 parked at "; }
wait_until "a parked truck" truck_parked
read -r left top < <(sed -n 's/^sortomatica trace: truck 0 parked at \([0-9-]*\) \([0-9-]*\)$/\1 \2/p' \
    "$trace" | head -n 1)
[ -n "${left:-}" ] && [ -n "${top:-}" ] || fail "the trace names no place for the parked truck"
grep -n "screen TheGameCoreObject\|truck 0 parked" "$trace" | head -n 1 |
    grep -q "screen TheGameCoreObject" || fail "the truck parked before the plant showed"
width=$((800 - left))
truck_seen() {
    local colour
    shoot "$work/truck.png"
    for colour in Red Blue Green Yellow; do
        shows "$work/truck.png" "${width}x32+$left+$top" \
            "$hawaii/truck${colour}Ready.png:$left:$top" &&
            shows "$work/truck.png" "${width}x35+$left+$((top + 113))" \
                "$hawaii/truck${colour}Ready.png:$left:$top" && return 0
    done
    return 1
}
wait_until "the parked truck's picture at ($left, $top)" truck_seen

quit_with_ctrl_q
echo "$(basename "$script"): Hawaii day 10 shows its plant, a truck parks, the belts move"

# The endless game at Hawaii: the Upgrade button over the HUD, and the day
# has only the first washer of the three (the probe tells the floor from a
# washer).
start_day E-1
upgrade_shown() {
    shoot "$work/endless.png"
    shows "$work/endless.png" 60x60+505+519 "$resources/shared/updateButton.png:505:519" &&
        shows "$work/endless.png" 90x180+209+74 "$washer:209:74"
}
wait_until "the Upgrade button" upgrade_shown
shows "$work/endless.png" 90x180+429+74 "$washer:429:74" &&
    fail "a third washer on the endless game's first day"
keep_pictures
quit_with_ctrl_q
echo "$(basename "$script"): the endless game shows the Upgrade button; Ctrl+Q quits with 0"
