#!/usr/bin/env bash
# The report sender's own message boxes under openbox stand over its
# window: transient for it, and in the middle of it. Where its preferences
# file is no file of its own (far larger than it ever writes), it is moved
# aside as the sender opens, and a box says so when the window shows; where
# a send cannot save the file, the box saying so comes. Return closes each,
# and the sender goes on.
#
#   report_sender_box_test.sh <report_sender_program>
set -u
script="$0"
program="$1"
. "$(dirname "$0")/desktop_helpers.sh"
. "$(dirname "$0")/report_sender_helpers.sh"
inside_xvfb "$@"
make_work
start_window_manager openbox

prefs="$work/config/Dunhollow/ErrorReporter.prefs"
mkdir -p "$work/tmp" "$(dirname "$prefs")"
truncate -s 2M "$prefs"
mkfifo "$work/commands"
: >"$work/errors.log"
TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/config" \
    "$program" "http://127.0.0.1:1/contactus/emailsupport.php" \
    <"$work/commands" 2>>"$work/errors.log" &
pid=$!
exec 3>"$work/commands"

wait_until "report sender window" find_window "Error Report Sender"
sender=$found
# The window a visible one of the program's stands over (WM_TRANSIENT_FOR),
# as a number; nothing for none.
transient_for() {
    local id
    id=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$id" ] && echo $((id))
}
# Sets `found` to a visible window of the program's other than the sender:
# a message box.
box() {
    local w
    for w in $(xdotool search --onlyvisible --classname sortomatica 2>/dev/null); do
        if [ "$w" != "$sender" ] && xwininfo -id "$w" >/dev/null 2>&1; then
            found=$w
            return 0
        fi
    done
    return 1
}
box_gone() { ! box; }

# box_over_sender WHAT: waits for the sender's message box, sees that it
# stands over the sender's window (transient for it, its middle within 30
# pixels of the window's) and closes it with Return.
box_over_sender() {
    wait_until "a message box ($1)" box
    local message_box=$found transient dx dy
    shoot "$work/$1.png"
    transient=$(transient_for "$message_box")
    [ "$transient" = "$sender" ] ||
        fail "$1: the box is transient for ${transient:-no window}, not the sender ($sender)"
    window_geometry "$message_box"
    dx=$((X + WIDTH / 2))
    dy=$((Y + HEIGHT / 2))
    window_geometry "$sender"
    dx=$((dx - X - WIDTH / 2))
    dy=$((dy - Y - HEIGHT / 2))
    [ "${dx#-}" -le 30 ] && [ "${dy#-}" -le 30 ] ||
        fail "$1: the box's middle is $dx, $dy px from the sender's"
    report+=" $1: $dx, $dy px;"
    xdotool windowfocus --sync "$message_box" 2>/dev/null
    xdotool key --window "$message_box" Return
    wait_until "the box closed by Return ($1)" box_gone
}

report=""
box_over_sender kept-aside
[ "$(stat -c %s "$prefs.bad" 2>/dev/null)" = $((2 << 20)) ] || fail "$prefs.bad is not the file"
wait_until "the sender's first status" said "^sender test: status 0 size 500x500 "

# A folder where the file goes, and one where it would be moved aside: the
# send cannot save the preferences.
mkdir "$prefs" "$prefs.bad-2"
xdotool windowfocus --sync "$sender" 2>/dev/null
xdotool key --window "$sender" Return
box_over_sender not-saved
wait_until "the send going on" said "^sender test: status 1 "
echo quit >&3
wait_for_exit "the end of the program after quit"
[ "$code" = 0 ] || fail "exit code $code"
echo "report sender box: the file kept aside and the save refused were each told in a box" \
    "transient for the sender's window, the box's middle from the window's:$report"
keep_pictures
