#!/usr/bin/env bash
# A player's start on a desktop (openbox) of a machine without a sound card,
# SDL left to find a sound driver of its own: the main window is named
# "Sortomatica" (_NET_WM_NAME and WM_NAME) and carries the game's icon
# (_NET_WM_ICON, pixel for pixel the 64 px icon of the build); from the start
# to Ctrl+Q standard error holds at most two lines besides the trace.
#
#   quiet_start_test.sh <program> <the build's 64 px icon>
set -u
script="$0"
bin="$1"
icon="$2"
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work
start_window_manager
if ! command -v python3 >/dev/null; then
    echo "python3 missing: test skipped"
    exit 77
fi

# The sound as a player's machine has it: no driver named.
unset SDL_AUDIODRIVER
trace="$work/errors.log"
SORTOMATICA_TRACE=1 XDG_CONFIG_HOME="$work/config" "$bin" 2>"$trace" &
pid=$!

wait_until "the main menu" screen_reached "DialogHandler MainMenuDialog"
wait_until "the game's window" find_game_window
wid=$found
shoot "$work/menu.png"

for property in _NET_WM_NAME WM_NAME; do
    value=$(xprop -id "$wid" -notype "$property" 2>/dev/null)
    [ "$value" = "$property = \"Sortomatica\"" ] || fail "the window's $property: $value"
done

# The icon as the window manager reads it: width, height, then one ARGB
# value per pixel, against the build's icon.
xprop -id "$wid" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/icon.txt" 2>&1
convert "$icon" -depth 8 "rgba:$work/icon.rgba" || fail "cannot read the build's icon $icon"
python3 - "$work/icon.txt" "$work/icon.rgba" <<'PY' || fail "the window's icon is not the game's"
import sys
text = open(sys.argv[1]).read()
rgba = open(sys.argv[2], "rb").read()
if "=" not in text:
    sys.exit("no _NET_WM_ICON: " + text.strip())
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
width, height, pixels = values[0], values[1], values[2:2 + values[0] * values[1]]
if (width, height) != (64, 64) or len(pixels) != 64 * 64:
    sys.exit("an icon of %d x %d with %d pixels" % (width, height, len(pixels)))
worst = 0
for i, argb in enumerate(pixels):
    r, g, b, a = rgba[4 * i:4 * i + 4]
    got = [(argb >> 24) & 255, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255]
    # Colours under full transparency say nothing.
    want = [a, r, g, b] if a else [0] + got[1:]
    worst = max(worst, max(abs(x - y) for x, y in zip(got, want)))
if worst > 2:
    sys.exit("pixels differ from the build's icon by up to %d" % worst)
PY

quit_with_ctrl_q

grep -v "^sortomatica trace: " "$trace" >"$work/noise.log"
lines=$(wc -l <"$work/noise.log")
if [ "$lines" -gt 2 ]; then
    echo "standard error besides the trace:"
    sed 's/^/    /' "$work/noise.log"
    fail "$lines lines on standard error, more than two"
fi
keep_pictures
echo "quiet start: named Sortomatica, the game's icon, $lines line(s) on standard error"
