#!/usr/bin/env bash
# The real program in a real window under Xvfb: the window appears at
# 800 x 600, the program keeps running, and Ctrl+Q ends it with exit code 0.
set -u
bin="$1"

if [ "${2:-}" != "--inside" ]; then
    if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
        echo "Xvfb or xdotool missing: smoke test skipped"
        exit 77
    fi
    exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" "$bin" --inside
fi

fail() {
    echo "smoke: $*"
    kill "$pid" 2>/dev/null
    exit 1
}

"$bin" &
pid=$!

wid=""
for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --classname sortomatica 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
    sleep 0.2
done
[ -n "$wid" ] || fail "no window of class sortomatica appeared"

geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "800x600" ] || fail "window is $geometry, not 800x600"

sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"

xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+q

for _ in $(seq 1 20); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        code=$?
        [ "$code" -eq 0 ] || fail "exit code $code after Ctrl+Q"
        echo "smoke: window 800x600, Ctrl+Q quit with exit code 0"
        exit 0
    fi
    sleep 0.1
done
fail "still running 2 s after Ctrl+Q"
