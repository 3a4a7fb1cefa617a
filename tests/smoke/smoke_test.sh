#!/usr/bin/env bash
# The real program in a real window under Xvfb, as a player starts it: the
# window appears at 800 x 600, the loading cover or the publisher's logo is
# the first thing shown, then the publisher's and the developer's logos, then
# the main screen, and Ctrl+Q ends the program with exit code 0.
#
#   smoke_test.sh <program> <Resources folder of the build>
#
# The program's developer trace (SORTOMATICA_TRACE) says when a screen is
# there; the test waits for those lines, with generous limits (a loaded
# machine is slow, never wrong), and only then looks at the screen. The
# pictures are compared with the Resources folder given, so a program that
# lost a picture of its own fails.
set -u
bin="$1"
resources="$2"

if [ "${3:-}" != "--inside" ]; then
    if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null ||
        ! command -v import >/dev/null; then
        echo "Xvfb, xdotool or ImageMagick missing: smoke test skipped"
        exit 77
    fi
    # A display number of our own, picked at random: others may be starting
    # their Xvfb at the same moment, and two runs taking one number race.
    exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 800x600x24" \
        bash "$0" "$bin" "$resources" --inside
fi

# Every wait ends after this many seconds at the most.
limit=${SMOKE_LIMIT:-90}

work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
# A first run: no preferences yet.
export XDG_CONFIG_HOME="$work/config"
# On this Xvfb only: should it not answer, the program says so and ends.
export SDL_VIDEODRIVER=x11
trace="$work/trace.log"

fail() {
    echo "smoke: $*"
    echo "smoke: the trace so far:"
    sed 's/^/    /' "$trace"
    # SMOKE_KEEP names a folder that keeps the pictures taken, to look at.
    if [ -n "${SMOKE_KEEP:-}" ]; then
        mkdir -p "$SMOKE_KEEP" && cp "$work"/*.ppm "$trace" "$SMOKE_KEEP"/ 2>/dev/null
        echo "smoke: pictures kept in $SMOKE_KEEP"
    fi
    kill "$pid" 2>/dev/null
    sleep 0.5
    kill -9 "$pid" 2>/dev/null
    exit 1
}

now() { date +%s.%N; }
since() { awk -v a="$(now)" -v b="$1" 'BEGIN { print a - b }'; }
less_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# A picture of the screen into a file (uncompressed: quick to take on a busy
# machine); whether a picture looks like another: mean difference under the
# given fraction (6 % by default).
shoot() { import -window root "$1" 2>/dev/null; }
difference() { compare -metric MAE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'; }
looks_like() {
    local d
    d=$(difference "$1" "$2")
    [ -n "$d" ] && less_than "$d" "${3:-0.06}"
}

# The last screen the trace named ("" before the first), and whether it has
# named one that starts with the given words.
screen_now() { sed -n 's/^sortomatica trace: screen //p' "$trace" | tail -n 1; }
screen_reached() { grep -q "^sortomatica trace: screen $1" "$trace"; }
is_current() { case "$(screen_now)" in "$1"*) return 0 ;; *) return 1 ;; esac; }
# Waits until the trace has named the screen.
wait_for_screen() {
    local from
    from=$(now)
    while less_than "$(since "$from")" "$limit"; do
        screen_reached "$1" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for $1"
        sleep 0.05
    done
    fail "no screen $1 within $limit s"
}
# While the trace says the screen is there, takes pictures (named by the
# tag); then whether one
# of them looks like the given picture. Looking comes after, so that it
# takes none of the screen's time, and a screen that stays (the main menu)
# is looked at every few pictures. (The display may still show the frame
# before for a moment after the trace line: the present reaches the X server
# later.)
screen_shows() {
    local screen_tag=$1 screen=$2 picture=$3 fraction=${4:-0.06} from n=0 looked=0 k
    from=$(now)
    while is_current "$screen" && less_than "$(since "$from")" "$limit"; do
        n=$((n + 1))
        shoot "$work/$screen_tag-$n.ppm"
        if [ $((n % 4)) -eq 0 ]; then
            for k in $(seq $((looked + 1)) "$n"); do
                looks_like "$work/$screen_tag-$k.ppm" "$picture" "$fraction" && return 0
            done
            looked=$n
        fi
    done
    for k in $(seq $((looked + 1)) "$n"); do
        looks_like "$work/$screen_tag-$k.ppm" "$picture" "$fraction" && return 0
    done
    [ "$n" -gt 0 ] && cp "$work/$screen_tag-$n.ppm" "$work/shot.ppm"
    return 1
}

convert -size 800x600 xc:white "$work/white.png"
start=$(now)
SORTOMATICA_TRACE=1 "$bin" 2>"$trace" &
pid=$!

wid=""
while less_than "$(since "$start")" "$limit"; do
    wid=$(xdotool search --onlyvisible --classname sortomatica 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
    sleep 0.05
done
if [ -z "$wid" ]; then
    echo "smoke: windows: $(xdotool search --classname sortomatica 2>&1 | tr '\n' ' ')"
    fail "no window of class sortomatica appeared within $limit s"
fi
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "800x600" ] || fail "window is $geometry, not 800x600"
# Keep the game's own pointer out of the pictures.
xdotool mousemove 799 599

# Until the first logo is there, pictures only: they are looked at later, so
# that looking takes none of the logo's time.
shots=0
while ! screen_reached "SplashScreenController publisherLogo.jpg" &&
    less_than "$(since "$start")" "$limit"; do
    shots=$((shots + 1))
    shoot "$work/early-$shots.ppm"
    echo "$(since "$start")" >"$work/early-$shots.time"
    kill -0 "$pid" 2>/dev/null || fail "the program ended before it showed anything"
done

# The splash's logos, each while the trace says it is on screen.
wait_for_screen "SplashScreenController publisherLogo.jpg"
screen_shows publisher "SplashScreenController publisherLogo.jpg" \
    "$resources/shared/publisherLogo.jpg" ||
    fail "no publisher logo while the splash showed it"
logo_at=$(since "$start")
wait_for_screen "SplashScreenController developerLogo.jpg"
screen_shows developer "SplashScreenController developerLogo.jpg" \
    "$resources/shared/developerLogo.jpg" ||
    fail "no developer logo while the splash showed it"

# The main screen after the fade: white, not a frame of the fade.
wait_for_screen "DialogHandler"
# The game draws its own pointer where it last saw the mouse: out of the way.
xdotool mousemove 798 598 mousemove 799 599
screen_shows main "DialogHandler" "$work/white.png" 0.005 ||
    fail "the main screen did not follow the logos (difference from white $(difference "$work/shot.ppm" "$work/white.png"))"

# How soon the player saw a picture of the game: the first early picture
# that shows the cover or the first logo, else the logo's own picture.
first=$logo_at
for n in $(seq 1 "$shots"); do
    if looks_like "$work/early-$n.ppm" "$resources/shared/loadingCover.png" ||
        looks_like "$work/early-$n.ppm" "$resources/shared/publisherLogo.jpg"; then
        first=$(cat "$work/early-$n.time")
        break
    fi
done
echo "smoke: first picture after $first s"

timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+q

from=$(now)
while less_than "$(since "$from")" "$limit"; do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        code=$?
        pid=""
        [ "$code" -eq 0 ] || fail "exit code $code after Ctrl+Q"
        echo "smoke: window 800x600, cover, logos and main screen in order, Ctrl+Q quit with exit code 0"
        exit 0
    fi
    sleep 0.1
done
fail "still running $limit s after Ctrl+Q"
