#!/usr/bin/env bash
# What the player sees of the game's window while a message box holds the
# game's loop, under a window manager whose full-screen key is pressed
# meanwhile: a new player's game that opens with a box (the player's file
# is damaged) shows its loading cover behind the box. Each time the window
# has settled (at its start, and after each press of the manager's key,
# answered), the cover is drawn at the window's size on the X server,
# letterboxed with black bars: not a piece of a picture scaled for another
# size, and no part of the window left unpainted. The box's own frame is
# left out of the comparison. The box is the toolkit's (toolkit, by
# default), whose loop runs on the game's thread, or SDL's own (sdl: the
# game without its toolkit module, as a minimal install has it), shown by a
# copy of the program while the game's thread waits for it.
#
#   box_picture_full_screen_test.sh <program> <Resources folder>
#                                   <full_screen_request program>
#                                   <openbox|fluxbox|i3> <screen, WxH>
#                                   [toolkit|sdl]
set -u
script="$0"
request="$3"
kind="${6:-toolkit}"
source "$(dirname "$0")/desktop_helpers.sh"
source "$(dirname "$0")/full_screen_helpers.sh"
# SDL's box draws its text with the X server's core fonts, as on a desktop.
[ "$kind" = sdl ] && xvfb_core_font=1
full_screen_test_start "$@"

if [ "$kind" = sdl ]; then
    # The game with its modules beside it, the toolkit's taken away.
    game_alone "$bin"
    toolkit=$(find "$work/alone/lib" -name toolkit.so | head -n 1)
    [ -n "$toolkit" ] && rm "$toolkit" || fail "no toolkit.so beside the program"
    bin="$work/alone/bin/sortomatica"
    export SORTOMATICA_RESOURCES="$resources"
    # SDL's box is a process of its own, the game's child: it goes with
    # the game when the test fails.
    eval "helpers_$(declare -f fail)"
    fail() {
        [ -n "${pid:-}" ] && pkill -9 -P "$pid" 2>/dev/null
        helpers_fail "$@"
    }
fi
start_with_box

# The box with the manager's frame around it, as "x y w h" on the screen.
box_frame() {
    top_level_of "$message_box" || return 1
    xwininfo -id "$top" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}
# The window, its box and the manager's state.
window_and_box() { echo "$(held) $(content) $(box_frame)"; }

# Whether the window shows the loading cover drawn at its size as it stands
# now: as large as the window holds it with its shape kept, in the middle,
# black bars on the rest. Both pictures of the screen have the box's frame
# painted black.
cover_at_window_size() {
    local at size bx by bw bh
    read -r at size <<<"$(content)"
    read -r bx by bw bh <<<"$(box_frame)"
    shoot "$work/held.png"
    # The window changed while the picture was taken: looked at again.
    [ "$(content)" = "$at $size" ] || return 1
    local hide=(-fill black -draw "rectangle $bx,$by,$((bx + bw - 1)),$((by + bh - 1))")
    local crop=(-crop "$size+${at%,*}+${at#*,}" +repage)
    convert "$resources/shared/loadingCover.png" -resize "$size" -background black \
        -gravity center -extent "$size" "$work/cover.png"
    convert -size "$xvfb_screen" xc:black "$work/cover.png" -geometry "+${at%,*}+${at#*,}" \
        -composite "${hide[@]}" "${crop[@]}" "$work/expected.png"
    convert "$work/held.png" "${hide[@]}" "${crop[@]}" "$work/seen.png"
    looks_like "$work/seen.png" "$work/expected.png" 0.05
}
# Waits for the window settled, then for the cover at its size.
settled_cover() {
    wait_still "the game's window and the box still $1" window_and_box
    try_until cover_at_window_size ||
        fail "$1 the window (its content at $(content), held in full screen: $(held)) does not" \
            "show the loading cover at its size: $(difference "$work/seen.png" "$work/expected.png")" \
            "from it"
    echo "box_picture_full_screen_test: $1 the window at $(content), held in full screen:" \
        "$(held), shows the cover at its size"
}

settled_cover "at the start"
for press in 1 2 3; do
    if [ "$(held)" = true ]; then ask=remove; else ask=add; fi
    "$request" "$ask" "$wid" --answered ||
        fail "the manager did not answer the request to $ask full screen"
    settled_cover "after the request to $ask full screen ($press)"
done
box || fail "the box went with the manager's key"
keep_pictures
# Asked to end with the box up, the game ends its box first (SDL's box: the
# copy of the program that shows it) and then itself; the X server goes
# only after, so nothing of it is left behind.
kill "$pid" 2>/dev/null
wait_for_exit "the end of the program asked for with the box up"
echo "box_picture_full_screen_test: under $manager on $xvfb_screen the window behind the $kind box" \
    "showed its picture at its own size after each of the manager's switches"
echo "box_picture_full_screen_test: passed"
