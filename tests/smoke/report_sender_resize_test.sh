#!/usr/bin/env bash
# The report sender as a real window under a window manager or none,
# resized from outside: 500 x 500 to 900 x 700, 640 x 480, 300 x 200 (which
# the window's minimum turns into 500 x 407) and 640 x 480 again, and 500 x
# 400 (500 x 407) and 650 x 450. At each size the window ends at the size
# asked (or its minimum), every control lies inside it, and the Send button,
# the address row, the heading and the report field with its edges and
# scroll bar show on the screen where the program's own layout has them for
# that size; Send pressed at its new place shrinks the window to its status
# strip and the strip's Cancel grows it back; made 500 x 300, the window
# stops at its minimum, where the report field is still at least 60 pixels
# high.
#
# Each part of the form is found on the window's picture by its looks: a
# picture of it is cut from the first, untouched form (500 x 500) and must
# show again at the place the program reports for the new size.
#
#   report_sender_resize_test.sh <report_sender_program> <openbox|fluxbox|bare>
set -u
script="$0"
program="$1"
manager="$2"
xvfb_screen=1280x1024
. "$(dirname "$0")/desktop_helpers.sh"
. "$(dirname "$0")/report_sender_helpers.sh"
inside_xvfb "$@"
make_work
[ "$manager" = bare ] || start_window_manager "$manager"
start_sender

# The program's latest layout for a size (in `layout`), and the place it
# gives a control there as "left top width height".
layout=""
layout_for() { layout=$(grep "^sender test: layout $1 " "$work/errors.log" | tail -n 1); }
place() {
    local rest=${layout#* "$1"=}
    [ "$rest" != "$layout" ] || return 1
    rest=${rest%% *}
    echo "${rest//,/ }"
}
# The window's own picture (its content area, as the program's places count).
shoot_sender() { import -window "$sender" "$1" 2>/dev/null; }

# The parts of the form compared, each a control and, where the control's
# width follows the window's, the part of it from its left edge that stays
# the same: the Send button, the name and e-mail labels and the start of
# their fields, the heading above the description, the top of the report
# field, its lower edge (with a little of the form below it) and its
# top-right corner (its right edge, with the scroll bar inside it).
parts="send name_label name_field mail_label mail_field heading report_top report_bottom
    report_right"
# The parts' rectangles (WxH+X+Y) in the latest layout for a size, in the
# order of `parts`, in `rects`.
rects=()
rects_for() {
    local l t w h
    layout_for "$1"
    rects=()
    read -r l t w h <<<"$(place 'pButt(0)')" && rects+=("${w}x${h}+${l}+${t}") || return 1
    read -r l t w h <<<"$(place 'sttext(2)')" && rects+=("${w}x${h}+${l}+${t}") || return 1
    read -r l t w h <<<"$(place 'edtext(2)')" && rects+=("150x${h}+${l}+${t}") || return 1
    read -r l t w h <<<"$(place 'sttext(3)')" && rects+=("${w}x${h}+${l}+${t}") || return 1
    read -r l t w h <<<"$(place 'edtext(3)')" && rects+=("150x${h}+${l}+${t}") || return 1
    read -r l t w h <<<"$(place 'sttext(1)')" && rects+=("380x${h}+${l}+${t}") || return 1
    read -r l t w h <<<"$(place 'edtext(0)')" || return 1
    rects+=("400x30+${l}+${t}" "400x4+${l}+$((t + h - 1))" "8x8+$((l + w - 6))+$((t - 2))")
}
# Every visible control of the latest layout for a size inside the window,
# but the two buttons the form keeps below its lower edge, out of the
# player's reach (Don't Send and Attach).
inside() {
    local size="$1" control l t w h
    layout_for "$size"
    for control in ${layout#*" layout $size "}; do
        case "$control" in pButt\(1\)=* | pButt\(2\)=*) continue ;; esac
        IFS=, read -r l t w h <<<"${control#*=}"
        [ "$l" -ge 0 ] && [ "$t" -ge 0 ] && [ $((l + w)) -le "${size%x*}" ] &&
            [ $((t + h)) -le "${size#*x}" ] ||
            fail "at $size the control ${control%%=*} lies outside the window ($l,$t ${w}x$h)"
    done
}

# The form as first shown, once the Send button has its measured width and
# the window shows the same picture twice in a row: the pictures of its
# parts, each in <part>.ref.png.
send_measured() {
    local w
    layout_for 500x500
    read -r _ _ w _ <<<"$(place 'pButt(0)')"
    [ -n "${w:-}" ] && [ "$w" != 90 ]
}
wait_until "the Send button's measured width" send_measured
wait_until "the sender at 500 x 500" sized 500 500
form_settled() {
    shoot_sender "$work/form.png" || return 1
    if [ -f "$work/form.before.png" ] && looks_like "$work/form.png" "$work/form.before.png" 0.0001
    then
        return 0
    fi
    mv "$work/form.png" "$work/form.before.png"
    return 1
}
wait_until "the first form drawn" form_settled
rects_for 500x500 || fail "no layout for 500x500"
cuts=()
i=0
for part in $parts; do
    cuts+=(\( +clone -crop "${rects[i]}" +repage -write "$work/$part.ref.png" +delete \))
    i=$((i + 1))
done
convert "$work/form.png" "${cuts[@]}" null:
# Every part shows something (text or edges), not a bare patch.
for part in $parts; do
    spread=$(convert "$work/$part.ref.png" -colorspace gray -format '%[fx:standard_deviation]' info:)
    less_than 0.05 "$spread" || fail "the first form shows nothing at the $part (spread $spread)"
done

# Every part where the layout for the size puts it: `misplaced` names the
# ones that are not there (how far their picture is from the part's, and
# where the layout has them).
misplaced=""
laid_out_as() {
    local compares=() differences part i=0
    rects_for "$1" && shoot_sender "$work/now.png" || return 1
    for part in $parts; do
        compares+=(\( -clone 0 -crop "${rects[i]}" +repage "$work/$part.ref.png"
            -compose difference -composite -format '%[fx:mean] ' -write info: +delete \))
        i=$((i + 1))
    done
    read -r -a differences <<<"$(convert "$work/now.png" "${compares[@]}" null:)"
    misplaced=""
    i=0
    for part in $parts; do
        less_than "${differences[i]:-1}" 0.03 ||
            misplaced="$misplaced $part (${differences[i]:-none} at ${rects[i]})"
        i=$((i + 1))
    done
    [ -z "$misplaced" ]
}
# Resizes the window from outside and waits for the size it ends at, in the
# window and in the program's layout, and for the picture to match it.
resize_to() {
    local asked="$1x$2" ends="$3x$4"
    xdotool windowsize "$sender" "$1" "$2"
    wait_until "the window at $ends after asking for $asked" sized "$3" "$4"
    wait_until "the layout for $ends" said "^sender test: layout $ends "
    inside "$ends"
    if ! (wait_until "the form laid out for $ends" laid_out_as "$ends") >/dev/null; then
        laid_out_as "$ends"
        shoot_sender "$work/misplaced-$ends.png"
        fail "at $ends the window does not show its parts where the layout has them:$misplaced"
    fi
    shoot_sender "$work/form-$ends.png"
}

# Larger, then smaller again: the report field follows the window back.
resize_to 900 700 900 700
resize_to 640 480 640 480
# Below the minimum, and the next size after it is not lost.
resize_to 300 200 500 407
stays() {
    local i
    for i in $(seq 1 10); do
        sized 500 407 || fail "after the minimum the window is ${WIDTH}x$HEIGHT"
        sleep 0.1
    done
}
stays
resize_to 640 480 640 480
# 400 is below the window's minimum height, 407.
resize_to 500 400 500 407
resize_to 650 450 650 450

# Send pressed where the layout has it: the status strip, then Cancel at
# its place in the strip brings the form back, each the first button of the
# layout for the size given.
click_first_button() {
    local l t w h
    layout_for "$1"
    read -r l t w h <<<"$(place 'pButt(0)')"
    xdotool mousemove --window "$sender" $((l + w / 2)) $((t + h / 2)) click 1
}
click_first_button 650x450
wait_until "the sending status" said "^sender test: status 1 size 500x54 "
wait_until "the real window at 500 x 54" sized 500 54
wait_until "the strip's layout" said "^sender test: layout 500x54 "
click_first_button 500x54
wait_until "the form back" said "^sender test: status 0 size 500x500 "
wait_until "the real window back at 500 x 500" sized 500 500

# The smallest the user can make it: the report field keeps 60 pixels.
resize_to 500 300 500 407
layout_for 500x407
read -r _ _ _ report_height <<<"$(place 'edtext(0)')"
[ "${report_height:-0}" -ge 60 ] || fail "at the minimum the report field is $report_height high"

echo quit >&3
wait "$pid" 2>/dev/null
pid=""
echo "report sender resize under $manager: the form showed where the layout puts it at" \
    "900 x 700, 640 x 480, 500 x 407 (asked 300 x 200), 640 x 480, 500 x 407 and 650 x 450;" \
    "Send and Cancel worked at their new places; the minimum is 500 x 407 with a report" \
    "field $report_height high"
keep_pictures
