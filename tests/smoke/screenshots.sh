#!/usr/bin/env bash
# The README's pictures, taken of the real program in a real window: on an
# 800 x 600 Xvfb with openbox, the scripted player plays through X (see
# RealWindowPlayer.cpp) and shoots the main menu, the world map, the plant in
# the middle of Hawaii's first day, the award that day wins and the
# end-of-day form. Each picture must be 800 x 600 and not blank before it is
# copied into the folder given.
#
#   screenshots.sh <real_window_player> <the game's program> <folder to write>
set -u
script="$0"
driver="$1"
bin="$2"
out="$3"
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work
start_window_manager
export XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy
# A whole career day is played in real time: minutes, not seconds.
limit=${SMOKE_LIMIT:-600}
pictures=(main-menu world-map plant award end-of-day)

mkdir -p "$work/shots"
"$driver" "$bin" screenshots "$work/shots" 2>"$work/errors.log" &
pid=$!
shot() { grep -q "^real_window_player: shot $1.png" "$work/errors.log"; }
for name in "${pictures[@]}"; do
    wait_until "the picture $name" shot "$name"
done
wait_for_exit "the player's end after the last picture"
[ "$code" -eq 0 ] || fail "the player ended with $code"

mkdir -p "$out"
for name in "${pictures[@]}"; do
    file="$work/shots/$name.png"
    size=$(identify -format '%wx%h' "$file")
    [ "$size" = 800x600 ] || fail "$name.png is $size, not 800x600"
    # Blank: one colour, or nearly so, all over.
    spread=$(convert "$file" -colorspace gray -format '%[fx:standard_deviation]' info:)
    less_than 0.05 "$spread" || fail "$name.png looks blank (spread $spread)"
    # Stripped of dates, so that the same picture makes the same file.
    convert "$file" -strip "$out/$name.png"
done
echo "screenshots: ${pictures[*]} written to $out"
