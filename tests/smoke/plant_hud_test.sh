#!/usr/bin/env bash
# The plant's head-up display in a real window: started with the developer
# entry SORTOMATICA_DAY=1-1, the game goes from its logos straight into the
# first career day; within 10 s of the plant screen's trace line the display
# along the bottom, (188,482) to (594,600), looks like the same day's frame
# composed on the headless back ends: at most 80 of its pixels differ by
# more than 10 % (the window's frame may be a little further into the day,
# its clock hand turned a little; another day's label and goal alone differ
# in some 160).
#
#   plant_hud_test.sh <plant_frame_program> <sortomatica program>
set -u
script="$0"
helper="$1"
bin="$2"
source "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work
export XDG_CONFIG_HOME="$work/config" SORTOMATICA_DAY=1-1

# The reference: the day's plant frame composed without a display.
SDL_VIDEODRIVER=dummy "$helper" "$bin" "$work/headless.png" 2>"$work/errors.log" ||
    fail "the headless plant frame could not be made"
display="406x118+188+482"
crop "$work/headless.png" "$display" "$work/headless-hud.png" ||
    fail "the headless frame could not be cut"

trace="$work/trace.log"
SORTOMATICA_TRACE=1 "$bin" 2>"$trace" &
pid=$!
wait_until "plant screen in the trace" screen_reached TheGameCoreObject
# Keep the game's own pointer out of the display.
xdotool mousemove 799 599

# The window's frame follows the trace line a little later: look until one
# picture matches, for as long as any wait of these tests.
from=$(now)
shots=0
best=""
while less_than "$(since "$from")" "$limit"; do
    shots=$((shots + 1))
    shoot "$work/shot.png"
    crop "$work/shot.png" "$display" "$work/window-hud.png" 2>/dev/null
    d=$(compare -metric AE -fuzz 10% "$work/window-hud.png" "$work/headless-hud.png" null: 2>&1)
    if [[ "$d" =~ ^[0-9]+$ ]]; then
        best="$d"
        if [ "$d" -le 80 ]; then
            echo "plant_hud_test: the display matches the headless frame ($d pixels differ, picture $shots)"
            kill "$pid" 2>/dev/null
            exit 0
        fi
    fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended on the plant screen"
    sleep 0.2
done
fail "the display never matched the headless frame in $limit s (last: ${best:-no} pixels differ)"
