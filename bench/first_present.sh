#!/usr/bin/env bash
# The game's start and memory against a bare SDL program's (bare_sdl_window),
# in a real window under an Xvfb of its own with openbox. Both show the
# game's loading cover as their first picture and are timed the same way,
# from start to that picture on the screen (first_present_watch):
#   - PAIRS pairs of runs, the two in turn, which of them goes first
#     alternating from pair to pair;
#   - ROUNDS runs of each held for SECONDS, the game on a plant day
#     (SORTOMATICA_DAY=1-1), for the peak resident memory (VmHWM).
# Prints every run, the medians and the ratios, and which OpenGL or LLVM
# libraries each program had mapped.
#
#   first_present.sh BUILD-FOLDER [PAIRS [ROUNDS [SECONDS]]]
set -u
build=$(cd "$1" && pwd)
pairs="${2:-15}"
rounds="${3:-3}"
seconds="${4:-30}"
here=$(cd "$(dirname "$0")" && pwd)

if [ "${INSIDE_XVFB:-}" != 1 ]; then
    if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null ||
        ! command -v xprop >/dev/null; then
        echo "first_present.sh: Xvfb, openbox or xprop missing: not measured"
        exit 0
    fi
    INSIDE_XVFB=1 exec bash "$here/../tests/smoke/own_xvfb.sh" 800x600x24 bash "$0" "$@"
fi

work=$(mktemp -d)
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1

cover="$build/Resources/shared/loadingCover.png"
watch="$build/bench/first_present_watch"
bare="$build/bench/bare_sdl_window"
game="$build/bin/sortomatica"

# One run of each, held for the given seconds (0: ended at once); prints the
# watcher's lines.
run_game() {
    rm -rf "$work/config"
    mkdir -p "$work/config"
    XDG_CONFIG_HOME="$work/config" SORTOMATICA_DAY=1-1 "$watch" "$cover" "$1" "$game"
}
run_bare() { "$watch" "$cover" "$1" "$bare" "$cover"; }

# The number after a label in the watcher's lines.
value() { sed -n "s/^$1: \\([0-9.]*\\).*/\\1/p"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/game.ms"
: >"$work/bare.ms"
: >"$work/ratios"
for i in $(seq "$pairs"); do
    # The watcher may miss a picture that shows only briefly on a machine
    # this busy (the game's cover stays only while it loads): such a pair is
    # run again, three times at most.
    for try in 1 2 3; do
        if [ $((i % 2)) -eq 1 ]; then
            b=$(run_bare 0 | value "first present")
            g=$(run_game 0 | value "first present")
        else
            g=$(run_game 0 | value "first present")
            b=$(run_bare 0 | value "first present")
        fi
        [ -n "$g" ] && [ -n "$b" ] && break
        echo "pair $i: the cover was not seen (game: ${g:-no}, bare SDL: ${b:-no}), run again"
    done
    if [ -z "$g" ] || [ -z "$b" ]; then
        exit 1
    fi
    echo "$g" >>"$work/game.ms"
    echo "$b" >>"$work/bare.ms"
    awk -v g="$g" -v b="$b" 'BEGIN { print g / b }' >>"$work/ratios"
    echo "pair $i: game $g ms, bare SDL $b ms"
done
gm=$(median <"$work/game.ms")
bm=$(median <"$work/bare.ms")
echo "first present, median of $pairs: game $gm ms, bare SDL $bm ms;" \
    "ratio of medians $(awk -v g="$gm" -v b="$bm" 'BEGIN { printf "%.3f", g / b }')," \
    "median of the pairs' ratios $(median <"$work/ratios" | awk '{ printf "%.3f", $1 }')"

: >"$work/game.kb"
: >"$work/bare.kb"
for i in $(seq "$rounds"); do
    g=$(run_game "$seconds" | value "peak memory")
    b=$(run_bare "$seconds" | value "peak memory")
    echo "$g" >>"$work/game.kb"
    echo "$b" >>"$work/bare.kb"
    echo "round $i: peak memory game $((g / 1024)) MiB (plant day, $seconds s), bare SDL $((b / 1024)) MiB"
done
gk=$(median <"$work/game.kb")
bk=$(median <"$work/bare.kb")
echo "peak memory, median of $rounds: game $(awk -v k="$gk" 'BEGIN { printf "%.1f", k / 1024 }') MiB," \
    "bare SDL $(awk -v k="$bk" 'BEGIN { printf "%.1f", k / 1024 }') MiB," \
    "game - bare $(awk -v g="$gk" -v b="$bk" 'BEGIN { printf "%.1f", (g - b) / 1024 }') MiB"

# What each has mapped of OpenGL and LLVM, a few seconds in.
for who in game bare; do
    if [ "$who" = game ]; then
        XDG_CONFIG_HOME="$work/config" SORTOMATICA_DAY=1-1 "$game" 2>/dev/null &
    else
        "$bare" "$cover" &
    fi
    p=$!
    sleep 5
    libs=$(grep -o -E '[^/]*(LLVM|libGL|libEGL|swrast|_dri)[^ ]*\.so[^ ]*' "/proc/$p/maps" | sort -u |
        tr '\n' ' ')
    echo "$who maps: ${libs:-no OpenGL or LLVM library}"
    kill "$p"
    wait "$p" 2>/dev/null
done
