#!/usr/bin/env bash
# The plant under a real pointer, started straight into the first day of
# the first location: items on the belt are clicked until the first
# washer's drop ring lights (food lights only the waste chute: it goes
# there and the next item is taken), the hand's plate hangs at the pointer,
# a click on the washer starts it (its busy picture) and the plate is gone.
#
#   plant_pointer_test.sh <program> <Resources folder of the build>
#
# The washer is judged against the generated art: its part of the screen
# must look more like the picture it should show than like the others.
set -u
script="$0"
# shellcheck source=desktop_helpers.sh
source "$(dirname "$0")/desktop_helpers.sh"
game_test "$@"

# The plant of day 1: one belt (x 128-192), the first washer at (209, 74),
# the waste chute along the bottom left. A quiet spot for the pointer,
# where nothing moves; the plate is looked for below the pointer's own
# picture, which changes with the hand.
washer_box=90x180+209+74
belt_x=162
chute_x=96
chute_y=575
spot_x=330
spot_y=10
plate_box=70x20+295+42
art="$resources/HI"

SORTOMATICA_TRACE=1 SORTOMATICA_DAY=1-1 "$bin" 2>"$trace" &
pid=$!
wait_until "plant screen" screen_reached TheGameCoreObject

# The washer as the art would show it over the washer seen at the start.
expected_washer() {
    convert "$work/washer-ready.png" "$art/$1" -composite "$work/expected-$1"
}
# Whether the washer in the picture looks most like the art named first of
# the arts named.
washer_shows() {
    local shot="$1" wanted="$2" best name d dw
    crop "$shot" "$washer_box" "$work/washer-now.png"
    dw=$(difference "$work/washer-now.png" "$work/expected-$wanted")
    shift 2
    for name in "$@"; do
        d=$(difference "$work/washer-now.png" "$work/expected-$name")
        less_than "$dw" "$d" || return 1
    done
    return 0
}
# Pictures of the screen (into the file named second) until one passes
# the check, or the seconds given first are up.
settled_shot() {
    local seconds="$1" shot="$2" from
    shift 2
    from=$(now)
    while less_than "$(since "$from")" "$seconds"; do
        sleep 0.2
        shoot "$shot"
        "$@" && return 0
    done
    return 1
}

# The trace names the plant once its first frame is on the screen, the fade
# into it over; nothing is carried yet.
xdotool mousemove "$spot_x" "$spot_y"
shoot "$work/start.png"
crop "$work/start.png" "$washer_box" "$work/washer-ready.png"
crop "$work/start.png" "$plate_box" "$work/spot-empty.png"
cp "$work/washer-ready.png" "$work/expected-ready"
expected_washer washingMachineHighlight.png
expected_washer washingMachineBusy.png

# Take items until the washer's ring is lit; whatever else was taken (food)
# goes into the chute. The belt runs downwards, so clicks walk up and down it.
lit=""
for attempt in $(seq 1 60); do
    y=$((90 + (attempt * 37) % 300))
    xdotool mousemove "$belt_x" "$y" click 1
    if settled_shot 1.5 "$work/picked.png" washer_shows "$work/picked.png" \
        washingMachineHighlight.png ready washingMachineBusy.png; then
        lit=yes
        break
    fi
    xdotool mousemove "$chute_x" "$chute_y" click 1
    sleep 0.2
done
[ -n "$lit" ] || fail "the washer's drop ring never lit after 60 clicks on the belt"

# How far the spot below the pointer is from the empty spot, in a new
# picture of the screen named first.
spot_difference() {
    shoot "$work/$1.png"
    crop "$work/$1.png" "$plate_box" "$work/spot-$1.png"
    d=$(difference "$work/spot-$1.png" "$work/spot-empty.png")
}

# The plate hangs at the pointer (once a frame with the pointer there is up).
xdotool mousemove "$spot_x" "$spot_y"
plate_shown() { spot_difference carrying && less_than 0.05 "$d"; }
wait_until "the plate at the pointer" plate_shown

# Into the washer: busy, and the hand empty.
xdotool mousemove 254 164 click 1
settled_shot "$limit" "$work/dropped.png" washer_shows "$work/dropped.png" \
    washingMachineBusy.png ready washingMachineHighlight.png ||
    fail "the washer does not show its busy picture after the drop"
xdotool mousemove "$spot_x" "$spot_y"
plate_gone() { spot_difference after && less_than "$d" 0.02; }
wait_until "the plate gone from the pointer" plate_gone

keep_pictures
kill "$pid" 2>/dev/null
exit 0
