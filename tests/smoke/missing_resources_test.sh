#!/usr/bin/env bash
# A copy of the game without its Resources folder, started in a real window
# under an 800 x 600 Xvfb: the message that says so fits the screen, the
# whole text is on standard error too, and "OK" opens the download page and
# ends the program.
#
#   missing_resources_test.sh <program>
set -u
bin="$1"

if [ "${2:-}" != "--inside" ]; then
    if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null ||
        ! command -v xwininfo >/dev/null; then
        echo "Xvfb or xdotool missing: missing-resources test skipped"
        exit 77
    fi
    exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 800x600x24" \
        bash "$0" "$bin" --inside
fi

limit=${SMOKE_LIMIT:-90}
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "missing_resources: $*"
    echo "missing_resources: standard error of the game:"
    sed 's/^/    /' "$work/err"
    exit 1
}

# The game looks for Resources beside its own folder: a copy stands alone.
mkdir -p "$work/game/bin" "$work/tools"
cp "$bin" "$work/game/bin/sortomatica"
# The browser is ours: it notes what it was asked to open.
cat >"$work/tools/xdg-open" <<EOS
#!/bin/sh
echo "\$*" >>"$work/opened"
EOS
chmod +x "$work/tools/xdg-open"
export PATH="$work/tools:$PATH" XDG_CONFIG_HOME="$work/config" SDL_VIDEODRIVER=x11

"$work/game/bin/sortomatica" >"$work/out" 2>"$work/err" &
pid=$!

# The box is the one window on the display that is not the game's own.
root=$(($(xwininfo -root | awk '/Window id:/ { print $4 }')))
box=""
for ((i = 0; i < limit * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || fail "the game ended before it showed the message"
    main=$(xdotool search --onlyvisible --class sortomatica 2>/dev/null)
    for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
        if [ "$w" != "$root" ] && ! grep -qx "$w" <<<"$main"; then
            box=$w
        fi
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no message box within $limit s"

eval "$(xdotool getwindowgeometry --shell "$box")"
echo "missing_resources: the box is ${WIDTH} x ${HEIGHT} at ${X},${Y}"
[ "$WIDTH" -le 800 ] && [ "$X" -ge 0 ] && [ $((X + WIDTH)) -le 800 ] ||
    fail "the box (${WIDTH} px wide at x ${X}) does not fit an 800 px screen"

# The whole text, on one line of standard error.
text='Sortomatica is missing its resources and is unable to continue until it can access its resources. Clicking "OK" will take you to a web page where you can download and install a fresh copy of Sortomatica. If you still get this error then please contact Pellworks using '
grep -qF "$text" "$work/err" || fail "standard error lacks the message"
[ "$(grep -c 'is missing its resources' "$work/err")" -eq 1 ] ||
    fail "standard error holds the message more than once"

# "OK" (the default button) opens the download page and ends the game.
xdotool windowfocus --sync "$box" key Return
for ((i = 0; i < limit * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game still runs $limit s after OK"
wait "$pid"
code=$?
pid=""
[ "$code" -eq 1 ] || fail "exit code $code after OK, expected 1"
[ -s "$work/opened" ] || fail "no page was opened"
echo "missing_resources: opened $(cat "$work/opened"), exit code $code"
