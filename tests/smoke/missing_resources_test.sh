#!/usr/bin/env bash
# The game without its Resources folder, on a plain X server: no window
# manager, no X core fonts but the server's own, and no zenity on the path.
# The missing-resources message must still reach the player as a window of
# its own with its text in it, inside the 800 px screen; the whole text is on
# standard error once too; Return answers it even with the pointer elsewhere;
# the download page is offered and the program ends with exit code 1.
#
#   missing_resources_test.sh <program>
set -u
script="$0"
bin="$1"
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work

# The program alone in a folder, the only program on its path a stand-in
# for xdg-open.
game_alone "$bin"

XDG_CONFIG_HOME="$work/config" PATH="$work/path" "$work/alone/bin/sortomatica" \
    2>"$work/errors.log" &
pid=$!

wait_until "message box" program_box
box=$found
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ] ||
    fail "the message box does not have the keyboard focus"

# Its text is on the screen: a good share of its pixels are letters.
window_geometry "$box"
[ "$WIDTH" -le 800 ] && [ "$X" -ge 0 ] && [ $((X + WIDTH)) -le 800 ] ||
    fail "the box (${WIDTH} px wide at x ${X}) does not fit an 800 px screen"
shoot "$work/message.png"
share=$(dark_share "$work/message.png" "${WIDTH}x${HEIGHT}+${X}+${Y}")
less_than 0.02 "$share" || fail "hardly any text in the message box (dark share $share)"

# Return, with the pointer away from the box.
xdotool mousemove 799 599
xdotool key Return
wait_for_exit "end of the program after Return"
[ "$code" -eq 1 ] || fail "exit code $code, not 1"
grep -q "^https\?://" "$work/opened" 2>/dev/null || fail "no download page was offered"
text='Sortomatica is missing its resources and is unable to continue until it can access its resources. Clicking "OK" will take you to a web page where you can download and install a fresh copy of Sortomatica.'
grep -qF "$text" "$work/errors.log" || fail "standard error lacks the message"
[ "$(grep -c 'is missing its resources' "$work/errors.log")" -eq 1 ] ||
    fail "standard error holds the message more than once"
keep_pictures
echo "missing resources: message box with its text and the focus, Return ended with 1"
