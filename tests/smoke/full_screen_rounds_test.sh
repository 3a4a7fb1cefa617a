#!/usr/bin/env bash
# Many rounds of the window manager's full-screen key at a held key's pace,
# on a screen where the game's window, frame and all, only fits made
# smaller than its own size: after each round, once the game has settled,
# the manager, the window and the saved setting agree, and in a window the
# game stands where it stood at the start, fitted: wholly inside the
# desktop's work area.
#
#   full_screen_rounds_test.sh <program> <Resources folder>
#                              <full_screen_request program>
#                              <openbox|fluxbox|i3> <screen, WxH> [rounds [seconds]]
#
# Twelve rounds of 21 presses 50 ms apart unless the rounds and the seconds
# between two presses are given.
set -u
script="$0"
source "$(dirname "$0")/desktop_helpers.sh"
source "$(dirname "$0")/full_screen_helpers.sh"
full_screen_test_start "$@"
rounds="${6:-12}"
apart="${7:-0.05}"
needs_wmctrl

# A player who plays in a window.
windowed_player_at_menu
echo "full_screen_rounds_test: under $manager the window's content at $windowed_at, with its" \
    "frame $(outer_box | tr ' ' ,) in the work area $(work_area | tr ' ' ,)"
inside_work_area || fail "the window at the start is not inside the work area$(outside)"

state=false
for round in $(seq "$rounds"); do
    press_fast 21 "$apart"
    [ "$state" = true ] && state=false || state=true
    wait_agreeing $state "round $round of 21 presses $apart s apart"
    [ "$state" = true ] || inside_work_area ||
        fail "round $round: the window is not inside the work area$(outside)"
    echo "full_screen_rounds_test: round $round ends with full screen $state"
done
keep_pictures
kill "$pid" 2>/dev/null
echo "full_screen_rounds_test: under $manager on $xvfb_screen the game settled with the manager" \
    "after each of $rounds rounds; in a window its content at $windowed_at each time"
echo "full_screen_rounds_test: passed"
