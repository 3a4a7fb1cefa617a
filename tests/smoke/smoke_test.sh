#!/usr/bin/env bash
# The real program in a real window under Xvfb, as a player starts it: the
# window appears at 800 x 600, the loading cover or the publisher's logo shows
# within a second, the developer's logo at about 3 s, the main screen after
# about 5.5 s, and Ctrl+Q ends the program with exit code 0.
set -u
bin="$1"
resources="$2"

if [ "${3:-}" != "--inside" ]; then
    if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null ||
        ! command -v import >/dev/null; then
        echo "Xvfb, xdotool or ImageMagick missing: smoke test skipped"
        exit 77
    fi
    exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" "$bin" "$resources" --inside
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A first run: no preferences yet.
export XDG_CONFIG_HOME="$work/config"

fail() {
    echo "smoke: $*"
    kill "$pid" 2>/dev/null
    sleep 0.5
    kill -9 "$pid" 2>/dev/null
    exit 1
}

now() { date +%s.%N; }
since() { awk -v a="$(now)" -v b="$1" 'BEGIN { print a - b }'; }
less_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# A picture of the screen, then whether it looks like a given picture (mean
# difference under 6 %).
shoot() { import -window root "$work/shot.png" 2>/dev/null; }
shows() {
    local d
    d=$(compare -metric MAE "$work/shot.png" "$1" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
    [ -n "$d" ] && less_than "$d" 0.06
}
looks_like() { shoot && shows "$1"; }
wait_until() {
    local from=$1 until=$2
    while less_than "$(since "$from")" "$until"; do sleep 0.05; done
}

convert -size 800x600 xc:white "$work/white.png"
start=$(now)
"$bin" &
pid=$!

wid=""
for _ in $(seq 1 400); do
    wid=$(xdotool search --onlyvisible --classname sortomatica 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
    sleep 0.05
done
if [ -z "$wid" ]; then
    echo "smoke: windows: $(xdotool search --classname sortomatica 2>&1 | tr '\n' ' ')"
    kill -0 "$pid" 2>/dev/null && echo "smoke: the program is still running"
    fail "no window of class sortomatica appeared"
fi
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "800x600" ] || fail "window is $geometry, not 800x600"
# Keep the game's own pointer out of the pictures.
xdotool mousemove 799 599

# Soon after the start the player sees the cover or the first logo. (This
# build runs under the sanitizers, several times slower than a player's.)
first=""
while less_than "$(since "$start")" 5; do
    shoot
    if shows "$resources/shared/loadingCover.png" || shows "$resources/shared/publisherLogo.jpg"; then
        first=$(since "$start")
        break
    fi
done
[ -n "$first" ] || fail "neither the loading cover nor the publisher logo within 5 s"

# The logos follow at the splash's pace, counted from the publisher's logo.
logo=""
while less_than "$(since "$start")" 10; do
    if looks_like "$resources/shared/publisherLogo.jpg"; then
        logo=$(now)
        break
    fi
done
[ -n "$logo" ] || fail "no publisher logo"
wait_until "$logo" 3.0
looks_like "$resources/shared/developerLogo.jpg" || fail "no developer logo about 3 s on"
wait_until "$logo" 5.8
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
looks_like "$work/white.png" || fail "the main screen did not follow the logos"
echo "smoke: first picture after $first s"

timeout 2 xdotool windowfocus "$wid" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+q

for _ in $(seq 1 20); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        code=$?
        [ "$code" -eq 0 ] || fail "exit code $code after Ctrl+Q"
        echo "smoke: window 800x600, cover and logos in time, Ctrl+Q quit with exit code 0"
        exit 0
    fi
    sleep 0.1
done
fail "still running 2 s after Ctrl+Q"
