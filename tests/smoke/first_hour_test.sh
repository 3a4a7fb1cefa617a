#!/usr/bin/env bash
# A new player's first hour in the real window: on an 800 x 600 Xvfb with
# openbox, from a fresh preferences folder, the scripted player (see
# RealWindowPlayer.cpp) goes through X from the main menu through the name
# entry and the introduction pages into the tutorial day, plays the
# tutorial through its last stage, closes the day and starts the first
# career day. Each screen is found by its trace line and the picture the
# player took of it is compared with the build's art. At stage 0 pixel
# probes find the panel (its frame, white inside, stage 0's text and the
# five metal samples) at (312, 224) and the arrow pointing left at
# (189, 238).
#
#   first_hour_test.sh <real_window_player> <the game's program> <Resources folder>
set -u
script="$0"
driver="$1"
bin="$2"
resources="$3"
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work
start_window_manager
export XDG_CONFIG_HOME="$work/config"
trace="$work/errors.log"
hawaii="$resources/HI"
tutorial="$resources/Tutorial"
started=$(now)

"$driver" "$bin" first-hour "$work" 2>"$trace" &
pid=$!

# Not traced: the whole line, so that a screen's name is not taken for a longer one's.
traced_line() { grep -q "^sortomatica trace: $1\$" "$trace"; }
shot_taken() { grep -q "^real_window_player: shot $1\$" "$trace"; }
# Waits for the screen's trace line and then for the player's picture of it.
reach() {
    wait_until "\"$1\" in the trace" traced_line "$1"
    wait_until "the picture $2" shot_taken "$2"
    echo "first_hour: $1"
}
# The picture given, compared whole with the art (8 % by default).
matches() {
    looks_like "$work/$1" "$2" "${3:-0.08}" ||
        fail "$1 is not like $(basename "$2") (difference $(difference "$work/$1" "$2"))"
}
# The picture shows the art there (see overlay_difference).
probe() {
    local picture="$1" what="$2"
    shift 2
    shows "$work/$picture" "$@" ||
        fail "$picture: no $what (difference $(overlay_difference "$work/$picture" "$@"))"
}
# The plant's parts on every day: the first belt and the chute.
plant_probes() {
    probe "$1" "belt" 92x60+114+0 "$hawaii/conveyer.png:114:0"
    probe "$1" "waste chute" 192x63+0+537 "$hawaii/wasteChute.jpg:0:537"
}

reach "screen DialogHandler MainMenuDialog" main-menu.png
matches main-menu.png "$resources/shared/menubackground.jpg"

reach "screen DialogHandler PlayerNameDialog" name-entry.png
# The small frame over the dimmed menu: its head, and its foot below the
# field and the buttons.
small="$resources/shared/dialogSmall.png:75:80"
probe name-entry.png "small frame's head" 654x50+75+80 "$small"
probe name-entry.png "small frame's foot" 654x60+75+330 "$small"

reach "screen DialogHandler ImageViewerDialog" introduction.png
matches introduction.png "$resources/cartoons/introductionPage1.jpg"

# Stage 0 on the plant: the panel and the arrow.
wait_until "the tutorial's stage 0" traced_line "tutorial stage 0"
reach "screen TheGameCoreObject" tutorial-stage-0.png
stage0=tutorial-stage-0.png
plant_probes "$stage0"
panel="$tutorial/informationPanel.png"
probe "$stage0" "panel frame above" 360x8+312+224 "$panel:312:224"
probe "$stage0" "panel frame below" 360x8+312+436 "$panel:312:224"
probe "$stage0" "panel frame left" 8x204+312+232 "$panel:312:224"
# White inside, right of the samples and below the text.
white=$(convert "$work/$stage0" -crop 20x20+640+400 +repage -colorspace gray -format '%[fx:minima]' info:)
less_than 0.95 "$white" || fail "the panel is not white inside (darkest $white)"
# Stage 0's text: dark writing on white in the panel's first lines.
lines=300x60+327+236
text=$(dark_share "$work/$stage0" "$lines")
paper=$(convert "$work/$stage0" -crop "$lines" +repage -colorspace gray -threshold 90% \
    -format '%[fx:mean]' info:)
less_than 0.02 "$text" && less_than 0.6 "$paper" ||
    fail "no text on white in the panel (dark share $text, white share $paper)"
# The five metal samples, their tops 63 above the panel's bottom edge.
n=1
for x in 15 77 140 203 268; do
    probe "$stage0" "metal sample $n at x $x" "40x40+$((312 + x))+381" \
        "$hawaii/trashMetalCan$n.png:$((312 + x)):381"
    n=$((n + 1))
done
# The arrow as loaded, pointing left from (189, 238); the panel covers its
# right part.
probe "$stage0" "arrow pointing left" 120x224+189+238 "$tutorial/westFacingArrow.png:189:238"
echo "first_hour: stage 0 shows the panel with its text and samples and the arrow pointing left"

reach "screen DialogHandler TruckIntroDialog" truck-page.png
# The explanation panel of the lower layer through the upper layer's hole,
# below the enlarged shield.
probe truck-page.png "truck page panel" 300x20+268+346 \
    "$tutorial/truckSymbolsLayer2.png:0:0"

limit=$((limit * 3))
wait_until "the tutorial's last stage" traced_line "tutorial stage 9238760"
wait_until "the end of the tutorial" traced_line "tutorial over"
# The trace looks once a frame: a stage passed within one frame may be
# missing, but those seen come in the table's order, from 0 to the last.
stages=$(sed -n 's/^sortomatica trace: tutorial stage //p' "$trace" | tr '\n' ' ')
order="0 1 2 4 5 6 7 8 300 301 20 21 22 32 33 34 35 36 37 38 39 40 41 9238760"
awk -v seen="$stages" -v order="$order" 'BEGIN {
    n = split(order, o, " "); m = split(seen, s, " "); j = 1
    for (i = 1; i <= m; ++i) {
        while (j <= n && o[j] != s[i]) ++j
        if (j > n) exit 1
    }
    exit !(s[1] == "0" && s[m - 1] == "41" && s[m] == "9238760")
}' || fail "the tutorial went through stages $stages, not in the order $order"
echo "first_hour: the tutorial's stages in order, to its last"

reach "screen DialogHandler EndOfGameDialog" end-of-day.png
looks_like "$work/end-of-day.png" "$hawaii/endOfGameForm.png" 0.1 ||
    fail "end-of-day.png is not the end-of-day form (difference $(difference "$work/end-of-day.png" "$hawaii/endOfGameForm.png"))"

reach "screen DialogHandler BeginningOfGameDialog" day-intro.png
probe day-intro.png "day intro form" 300x30+320+480 "$hawaii/beginingOfGameForm.png:0:0"

wait_until "the first career day's plant" shot_taken career-day.png
plant_probes career-day.png
wait_for_exit "the player's end on the first career day"
[ "$code" -eq 0 ] || fail "the player ended with $code"
prefs="$XDG_CONFIG_HOME/Pellworks/garbageGame.xml"
grep -A1 "<key>seenTutorial</key>" "$prefs" | grep -q "<true/>" ||
    fail "the saved player has not seen the tutorial"
echo "first_hour: passed in $(printf '%.0f' "$(since "$started")") s"
keep_pictures
