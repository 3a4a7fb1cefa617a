#!/usr/bin/env bash
# The report sender as a real window on a plain X server (no window
# manager): Return sends the report, and the window shrinks to a 500 x 54
# status strip; the strip's Cancel grows it back to 500 x 500. The delayed
# screenshot writes a private JPEG of the whole screen, in which a window of
# known colour shows; closing the window deletes it. The Attach button's
# menu offers the open-file dialog, which attaches nothing when cancelled.
#
#   report_sender_test.sh <report_sender_program>
set -u
script="$0"
program="$1"
. "$(dirname "$0")/desktop_helpers.sh"
. "$(dirname "$0")/report_sender_helpers.sh"
inside_xvfb "$@"
make_work

# A window of known colour where the sender does not cover it.
teal="42 157 143"
display -size 160x120 xc:'#2A9D8F' -geometry +600+440 &
colour_pid=$!
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; kill "$colour_pid" 2>/dev/null; rm -rf "$work"' EXIT
# The colour of a pixel of a picture, as three numbers 0-255.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
near() {
    local a b
    read -r -a a <<<"$1"
    read -r -a b <<<"$2"
    for i in 0 1 2; do
        [ $((a[i] - b[i])) -le 16 ] && [ $((b[i] - a[i])) -le 16 ] || return 1
    done
}
colour_window() { find_window "ImageMagick: #2A9D8F"; }
wait_until "the window of known colour" colour_window
xdotool windowmove "$found" 600 440
colour_shown() { shoot "$work/colour.png" && near "$(pixel "$work/colour.png" 680 500)" "$teal"; }
wait_until "the window of known colour at (600, 440)" colour_shown

start_sender
wait_until "the sender at 500 x 500" sized 500 500
sender_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$sender" ]; }
wait_until "keyboard focus on the sender" sender_has_focus

# Return presses the default button: Send.
xdotool mousemove 799 599
xdotool key Return
wait_until "the sending status" said "^sender test: status 1 size 500x54 "
wait_until "the real window at 500 x 54" sized 500 54
wait_until "the failed post in the status line" said "^sender test: status 1 size 500x54 line Error: 7"
shoot "$work/strip.png"
window_geometry "$sender"
strip_at="$X,$Y"

# Cancel stands 20 pixels in from the strip's right edge, 14 from its top.
xdotool mousemove $((X + 470)) $((Y + 24))
xdotool click 1
wait_until "the form back" said "^sender test: status 0 size 500x500 line Problem and system information"
wait_until "the real window back at 500 x 500" sized 500 500
window_geometry "$sender"
[ "$X,$Y" = "$strip_at" ] || fail "the window's top-left moved from $strip_at to $X,$Y"
shoot "$work/form.png"

echo screenshot >&3
wait_until "the screenshot" said "^sender test: attachment "
shot=$(sed -n 's/^sender test: attachment //p' "$work/errors.log" | tail -n 1)
[ "$(basename "$shot")" = Sortomatica_screenshot.jpg ] || fail "the screenshot is $shot"
case "$shot" in "$work/tmp/"*) ;; *) fail "the screenshot $shot is not in the private temporary folder" ;; esac
[ "$(stat -c %a "$shot")" = 600 ] || fail "the screenshot has mode $(stat -c %a "$shot"), not 600"
[ "$(identify -format '%wx%h' "$shot")" = 800x600 ] || fail "the screenshot is not of the whole screen"
got=$(pixel "$shot" 680 500)
near "$got" "$teal" || fail "the screenshot shows $got where the screen showed $teal"
convert "$shot" "$work/screenshot.png"

# The Attach button's menu opens just below the button's lower-left corner
# (20, 518 + 20); its "File..." offers the desktop's open-file dialog.
window_geometry "$sender"
menu_x=$((X + 20))
menu_y=$((Y + 538))
echo attach >&3
menu_open() {
    local w
    for w in $(windows_named sortomatica); do
        window_geometry "$w"
        if [ "$X" = "$menu_x" ] && [ "$Y" = "$menu_y" ]; then
            found=$w
            return 0
        fi
    done
    return 1
}
choose_file() {
    wait_until "the attach menu at ($menu_x, $menu_y)" menu_open
    shoot "$work/menu.png"
    window_geometry "$found"
    xdotool mousemove $((X + 30)) $((Y + HEIGHT * 3 / 4)) click 1
    wait_until "the open-file dialog" find_window Open
    # Keys go where the pointer is when nobody set the focus.
    window_geometry "$found"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}
choose_file
xdotool key Escape
wait_until "nothing attached after a cancelled dialog" said "^sender test: attachments 1 last $shot\$"

xdotool key --window "$sender" ctrl+w
wait_until "the sender closed" said "^sender test: closed"
[ ! -e "$shot" ] || fail "the screenshot outlived its window"
echo quit >&3
wait "$pid" 2>/dev/null
pid=""
echo "report sender: Send shrank the real window to 500 x 54 at $strip_at, Cancel grew it back," \
    "the screenshot showed the screen ($got) and went with the window, the attach menu's file" \
    "dialog came and went"
keep_pictures
