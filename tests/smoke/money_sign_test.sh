#!/usr/bin/env bash
# The money sign of a Japanese player's locale on the plant's head-up display.
# Under ja_JP.UTF-8 (compiled for the test with localedef) the sign is the
# fullwidth yen "￥", which our bitmap fonts lack; its compatibility form is
# the yen "¥" they carry, so the first career day's plant frame, composed on
# the headless back ends (plant_frame_program), draws it with the fonts' own
# glyph, in their colours: the frame is the same whether or not an installed
# font has "￥" at all. It differs from the C locale's frame only in a small
# patch of the display along the bottom, (188,482) to (594,600), where the
# sign stands in the money box and in the goal line below it.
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

differing=$(compare -metric AE "$work/yen.png" "$work/box.png" null: 2>&1 | sed 's/[^0-9].*//')
[ "$differing" = 0 ] ||
    fail "the yen sign is not the fonts' own: ${differing:-all} pixels change without a font that has ￥"
# The sign's patch is the locale's: the plain C locale's frame differs from
# the Japanese one there alone.
plain=$(changed_box "$work/yen.png" "$work/plain.png")
in_sign_patch "$plain" || fail "the Japanese locale changed more than the money sign ($plain)"
echo "money_sign: ￥ drawn with the fonts' own ¥ (the same without a font for ￥, $plain from C's)"
