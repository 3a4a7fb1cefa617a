#!/usr/bin/env bash
# Fast clicks on the settings' "Play Game In Full Screen" mixed with presses
# of the window manager's full-screen key, in a real window under a window
# manager, on a screen of the size given. A player who plays in a window
# opens the settings; then rounds of clicks and presses 50 ms apart, in
# mixed orders. After each round, once the game has settled, the manager
# holds the window in full screen exactly when it covers the screen, in a
# window it stands where it stood at the start at its own size (nothing in
# between), and the settings' box shows that state. Save at the end: the
# setting saved agrees with the manager and the window.
#
#   settings_clicks_full_screen_test.sh <program> <Resources folder>
#                                       <full_screen_request program>
#                                       <openbox|fluxbox|i3> <screen, WxH>
set -u
script="$0"
source "$(dirname "$0")/desktop_helpers.sh"
source "$(dirname "$0")/full_screen_helpers.sh"
full_screen_test_start "$@"
needs_wmctrl

# A player who plays in a window, on a screen that holds the window whole.
windowed_player_at_menu
[ "${windowed_at#* }" = 800x600 ] || fail "the window's content at $windowed_at at the start"

settings=$(screen_count "DialogHandler CustomizeDialog")
click_frame 240 340
wait_until "the settings in the trace" screen_reached "DialogHandler CustomizeDialog" "$settings"
xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
wait_until "the settings in the window, the box unticked" box_shows unticked

# A point of the screen on the box's row (96 to 696 across, 227 to 272 down
# in the frame) both in the window and with the frame scaled over the
# screen: the clicks land on the row whichever the game shows.
read -r row_x row_y <<<"$(awk -v at="${windowed_at% *}" -v sw="$screen_width" -v sh="$screen_height" '
    function max(a, b) { return a > b ? a : b }
    function min(a, b) { return a < b ? a : b }
    BEGIN {
        split(at, w, ",")
        s = min(sw / 800, sh / 600); ox = (sw - 800 * s) / 2; oy = (sh - 600 * s) / 2
        left = max(w[1] + 96, ox + 96 * s) + 5; right = min(w[1] + 696, ox + 696 * s) - 5
        top = max(w[2] + 227, oy + 227 * s) + 5; bottom = min(w[2] + 272, oy + 272 * s) - 5
        if (left < right && top < bottom) printf "%d %d\n", (left + right) / 2, (top + bottom) / 2
    }')"
[ -n "${row_y:-}" ] || fail "no point of the screen on the box's row both in the window and in full screen"

# The window and the manager settled on a state (true: full screen): they
# agree on it, and it holds at ten looks in a row.
settled_on=""
settled_looks=0
settled_state() {
    local now
    now=$(held)
    shows_state "$now" || {
        settled_looks=0
        return 1
    }
    if [ "$now" = "$settled_on" ]; then settled_looks=$((settled_looks + 1)); else settled_looks=0; fi
    settled_on=$now
    [ "$settled_looks" -ge 10 ]
}
wait_settled() {
    settled_looks=0
    try_until settled_state ||
        fail "$1: the manager's full screen $(held), the window's content at $(content)$(outside):" \
            "neither full screen nor the window at $windowed_at"
}

# c: a click on the box's row; k: a press of the manager's key.
rounds=(ckc kcck cckk kcckc ckkcc cckckk)
[ -n "${pause_fd:-}" ] || pause
round=0
for order in "${rounds[@]}"; do
    round=$((round + 1))
    pointer_to "$row_x" "$row_y"
    for ((i = 0; i < ${#order}; i++)); do
        [ "$i" -eq 0 ] || read -rt 0.05 -u "$pause_fd" || true
        if [ "${order:i:1}" = c ]; then
            xdotool click 1
        else
            wmctrl -i -r "$wid" -b toggle,fullscreen || fail "the manager's key could not be pressed"
        fi
    done
    wait_settled "round $round ($order)"
    state=$settled_on
    xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
    [ "$state" = true ] && tick=ticked || tick=unticked
    try_until box_shows $tick ||
        fail "round $round ($order): the settings' box not $tick with the manager's full screen $state"
    echo "settings_clicks_full_screen_test: round $round ($order) ends with full screen $state"
done

# Save: the menu, the setting saved as the manager and the window have it.
menus=$(screen_count "DialogHandler MainMenuDialog")
click_frame 484 495
xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
wait_until "the main menu after Save" screen_reached "DialogHandler MainMenuDialog" "$menus"
wait_agreeing "$state" "after Save"
keep_pictures
kill "$pid" 2>/dev/null
echo "settings_clicks_full_screen_test: under $manager on $xvfb_screen the game settled with the" \
    "manager after each round, the box showing it, and Save kept full screen $state"
echo "settings_clicks_full_screen_test: passed"
