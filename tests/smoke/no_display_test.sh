#!/usr/bin/env bash
# Without a display the game says so and ends at start-up, rather than running
# on for nobody to see; a headless run needs no display at all.
#
#   no_display_test.sh <program>
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
expected="Sortomatica cannot open its window: it needs a graphical display"
failures=0

# Each case: a name, then what env changes (its -u options first).
# A display name that nothing answers on is enough where SDL is told to use
# a driver that shows nothing: it never looks at the name.
check_refused() {
    local what="$1"
    shift
    local start=$EPOCHREALTIME
    timeout 60 env "$@" "$bin" >"$work/out" 2>"$work/err"
    local code=$?
    local took
    took=$(awk -v a="$EPOCHREALTIME" -v b="$start" 'BEGIN { printf "%.1f", a - b }')
    if [ "$code" -ne 1 ]; then
        echo "no_display: $what: exit code $code, expected 1"
        failures=$((failures + 1))
    elif ! grep -qxF "$expected" "$work/err"; then
        echo "no_display: $what: standard error lacks the message:"
        sed 's/^/    /' "$work/err"
        failures=$((failures + 1))
    elif awk -v t="$took" 'BEGIN { exit !(t >= 30) }'; then
        # Gives up at start-up, not after a while: a generous bound for a
        # sanitized build on a loaded machine (a game that runs on is killed
        # at 60 s and fails on its exit code).
        echo "no_display: $what: took ${took} s to give up"
        failures=$((failures + 1))
    fi
}

check_refused "no DISPLAY nor WAYLAND_DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY
check_refused "both empty" DISPLAY= WAYLAND_DISPLAY=
check_refused "SDL on its offscreen driver" -u WAYLAND_DISPLAY DISPLAY=:4711 SDL_VIDEODRIVER=offscreen
check_refused "SDL on its dummy driver" -u WAYLAND_DISPLAY DISPLAY=:4711 SDL_VIDEODRIVER=dummy

# A headless run needs no display.
if ! timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --headless --ticks 30 \
    >"$work/out" 2>"$work/err"; then
    echo "no_display: a headless run without a display failed:"
    sed 's/^/    /' "$work/err"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "no_display: all cases passed"
[ "$failures" -eq 0 ]
