#!/usr/bin/env bash
# The money sign of a Japanese player's locale on the plant's head-up display.
# Under ja_JP.UTF-8 (compiled for the test with localedef) the sign is the
# fullwidth yen "￥", which the faces of our bitmap fonts and DejaVu lack:
# the first career day's plant frame, composed on the headless back ends
# (plant_frame_program), draws it with an installed font that has it. With
# every font that has it left out, the same frame shows the face's "missing"
# box there instead: the two frames differ, and only in a small patch of the
# display along the bottom, (188,482) to (594,600), where the sign stands in
# the money box and in the goal line below it.
#
#   money_sign_test.sh <plant_frame_program> <sortomatica program>
set -u
script="$0"
helper="$1"
bin="$2"
. "$(dirname "$0")/desktop_helpers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in localedef convert compare; do
    command -v "$tool" >/dev/null || { echo "$tool missing: test skipped"; exit 77; }
done
[ -f /usr/share/i18n/locales/ja_JP ] || { echo "no ja_JP locale source: test skipped"; exit 77; }
fc-list ':charset=ffe5' family | grep -q . ||
    { echo "no font with the fullwidth yen sign (tools/bootstrap installs one): test skipped"; exit 77; }

mkdir -p "$work/locales"
localedef --no-archive -i ja_JP -f UTF-8 "$work/locales/ja_JP.UTF-8" 2>"$work/localedef.log" ||
    fail "localedef could not compile ja_JP.UTF-8: $(cat "$work/localedef.log")"
fonts_without "$work/without-yen.conf" ffe5

export XDG_CONFIG_HOME="$work/config" SORTOMATICA_DAY=1-1 SDL_VIDEODRIVER=dummy
export LOCPATH="$work/locales"
# frame NAME [VARIABLE=VALUE...]: the plant frame made with that environment.
frame() {
    local name="$1"
    shift
    env "$@" "$helper" "$bin" "$work/$name.png" 2>"$work/$name.log" ||
        fail "the $name plant frame could not be made: $(tail -n 20 "$work/$name.log")"
}
frame yen LC_ALL=ja_JP.UTF-8
frame box LC_ALL=ja_JP.UTF-8 FONTCONFIG_FILE="$work/without-yen.conf"
frame plain LC_ALL=C.UTF-8

# The box of the pixels that differ by more than 10 %, "WxH+X+Y".
changed_box() {
    convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 10% \
        -format '%@' info:
}
# The patch of the two signs, the money box's and the goal's below it: on the
# display, and no larger than a few glyphs.
in_sign_patch() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$1"
    [ "$w" -gt 0 ] && [ "$h" -gt 0 ] && [ "$w" -le 100 ] && [ "$h" -le 70 ] &&
        [ "$x" -ge 188 ] && [ "$y" -ge 482 ] && [ $((x + w)) -le 594 ]
}

box=$(changed_box "$work/yen.png" "$work/box.png")
in_sign_patch "$box" ||
    fail "the yen sign looks as a missing glyph's box does, or more changed (differences in $box)"
# That patch is the locale's: the plain C locale's frame differs from the
# Japanese one there alone.
plain=$(changed_box "$work/yen.png" "$work/plain.png")
in_sign_patch "$plain" || fail "the Japanese locale changed more than the money sign ($plain)"
echo "money_sign: ￥ drawn with an installed font ($box differs from the box, $plain from C's)"
