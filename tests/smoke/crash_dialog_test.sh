#!/usr/bin/env bash
# An error escapes into the game's real event loop on a plain X server (no
# window manager): the crash dialog must come up as a window of its own
# titled "Sortomatica" with the keyboard focus; Return sends the report,
# which opens the report sender at 500 x 500 with the report readable in its
# top field. The game's window is never put away meanwhile.
#
#   crash_dialog_test.sh <crash_dialog_program> <the game's program file>
set -u
script="$0"
program="$1"
game="$2"
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work

XDG_CONFIG_HOME="$work/config" "$program" "$game" 2>"$work/errors.log" &
pid=$!

said() { grep -q "$1" "$work/errors.log"; }
wait_until "the game's first frame" said "^sortomatica trace: "
wait_until "the error" said "^crash test: raising the error"

# The dialog: a visible window titled "Sortomatica" that is not the game's
# own 800 x 600 window.
crash_dialog() { not_the_game_window $(windows_named Sortomatica); }
wait_until "crash dialog titled Sortomatica" crash_dialog
dialog=$found
dialog_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ]; }
wait_until "keyboard focus on the crash dialog" dialog_has_focus
shoot "$work/dialog.png"

# Return, with the pointer away from the dialog, presses "Send Report".
xdotool mousemove 799 599
xdotool key Return
wait_until "report sender window" find_window "Error Report Sender"
sender=$found
window_geometry "$sender"
[ "$WIDTH" = 500 ] && [ "$HEIGHT" = 500 ] || fail "report sender is $WIDTH x $HEIGHT, not 500 x 500"

# The report stands in the top field (20, 38, 460 x 153): a good share of
# its pixels are letters. The field's text is drawn a moment after the
# window is mapped, so the probe is retried.
report_visible() {
    shoot "$work/sender.png"
    share=$(dark_share "$work/sender.png" "440x140+$((X + 30))+$((Y + 45))")
    less_than 0.03 "$share"
}
wait_until "report text in the report sender's top field" report_visible

# Ctrl+W closes the sender; the game runs on.
xdotool key --window "$sender" ctrl+w
sender_gone() { ! find_window "Error Report Sender"; }
wait_until "report sender closed by Ctrl+W" sender_gone
kill -0 "$pid" 2>/dev/null || fail "the game ended after the crash dialog"

if said "^crash test: minimized=1"; then
    fail "the game's window was put away while the crash dialog or the sender was up"
fi
said "^crash test: minimized=0" || fail "the program never reported its window's state"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
echo "crash dialog: dialog with the focus, Return opened the report sender at 500 x 500" \
    "with its report, Ctrl+W closed it, the game's window stayed up (dark share $share)"
keep_pictures
