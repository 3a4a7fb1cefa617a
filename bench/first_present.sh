#!/usr/bin/env bash
# The game's start and memory against a bare SDL program's (bare_sdl_window,
# which presents the way the game's window does on this machine), each
# program pinned to the same processor, the two run in turn, which of them
# goes first alternating from pair to pair; medians of the pairs:
#   - `--version`: the game reading its options and ending, against the bare
#     program doing the same (2 x PAIRS pairs, no display needed);
#   - first present: the time from starting a program to its first picture
#     on the screen (the game's loading cover; the bare program's one
#     picture, the first JPEG the game shows: the logo its splash opens
#     with), watched from outside (first_present_watch), in a real window
#     under an Xvfb of its own, PAIRS pairs without a window manager and
#     PAIRS pairs with openbox;
#   - loading: the time from starting the game to the end of its loading
#     (the splash's first logo on the screen: the fonts, the shared
#     pictures, the game's content, the main menu with its background and
#     the logos read), against the bare program showing that logo, PAIRS
#     pairs without a window manager;
#   - peak resident memory (VmHWM) after SECONDS, with openbox: PAIRS rounds
#     of the bare program, the game on its main menu and the game on a plant
#     day (SORTOMATICA_DAY=1-1).
# Prints every run, the medians and the ratios, how busy the machine was,
# and which of the heavier libraries each program had mapped.
#
#   [GAME=PROGRAM] first_present.sh BUILD-FOLDER [PAIRS [SECONDS [PROCESSOR]]]
set -u
build=$(cd "$1" && pwd)
pairs="${2:-10}"
seconds="${3:-20}"
cpu="${4:-$(($(nproc) - 1))}"
here=$(cd "$(dirname "$0")" && pwd)

watch="$build/bench/first_present_watch"
bare="$build/bench/bare_sdl_window"
# GAME: another build of the game (a RelWithDebInfo one, as `make run` makes)
# set against this build's bare program.
game="${GAME:-$build/bin/sortomatica}"
cover="$build/Resources/shared/loadingCover.png"
logo="$build/Resources/shared/publisherLogo.jpg"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

if [ "${INSIDE_XVFB:-}" != 1 ]; then
    # The option runs need no display: they come first, out here.
    echo "load before: $(load) on $(nproc) processors; programs pinned to processor $cpu"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # Milliseconds one run of the program with --version takes.
    version_ms() {
        local start=$EPOCHREALTIME
        taskset -c "$cpu" "$1" --version >/dev/null
        awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.2f\n", (e - s) * 1000 }'
    }
    for i in $(seq $((2 * pairs))); do
        if [ $((i % 2)) -eq 1 ]; then
            version_ms "$bare" >>"$work/bare"
            version_ms "$game" >>"$work/game"
        else
            version_ms "$game" >>"$work/game"
            version_ms "$bare" >>"$work/bare"
        fi
    done
    g=$(median <"$work/game")
    b=$(median <"$work/bare")
    echo "--version, median of $((2 * pairs)): game $g ms, bare SDL $b ms, ratio $(ratio "$g" "$b")"

    if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null ||
        ! command -v xprop >/dev/null; then
        echo "first_present.sh: Xvfb, openbox or xprop missing: start and memory not measured"
        exit 0
    fi
    INSIDE_XVFB=1 bash "$here/../tests/smoke/own_xvfb.sh" 800x600x24 bash "$0" "$@"
    status=$?
    echo "load after: $(load)"
    exit "$status"
fi

work=$(mktemp -d)
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
# The watcher starts programs by their path.
pin=$(command -v taskset)
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1

# One run, held for the given seconds (0: ended at once); prints the
# watcher's lines. The game starts each time as a new player would, with
# no preferences.
run_game() {
    rm -rf "$work/config"
    mkdir -p "$work/config"
    XDG_CONFIG_HOME="$work/config" "$watch" "$cover" "$1" "$pin" -c "$cpu" "$game"
}
run_plant() {
    rm -rf "$work/config"
    mkdir -p "$work/config"
    XDG_CONFIG_HOME="$work/config" SORTOMATICA_DAY=1-1 \
        "$watch" "$cover" "$1" "$pin" -c "$cpu" "$game"
}
# Until the splash shows its first logo, once the game has loaded.
run_loaded() {
    rm -rf "$work/config"
    mkdir -p "$work/config"
    XDG_CONFIG_HOME="$work/config" "$watch" "$logo" "$1" "$pin" -c "$cpu" "$game"
}
run_bare() { "$watch" "$logo" "$1" "$pin" -c "$cpu" "$bare" "$logo"; }

# The number after a label in the watcher's lines.
value() { sed -n "s/^$1: \\([0-9.]*\\).*/\\1/p"; }

# PAIRS pairs of first presents; the label says where, the second argument
# which run of the game (run_game by default).
first_presents() {
    local game_run=${2:-run_game}
    : >"$work/game.ms"
    : >"$work/bare.ms"
    : >"$work/pair.ratios"
    for i in $(seq "$pairs"); do
        # The watcher may miss a picture that shows only briefly on a machine
        # this busy (the game's cover stays only while it loads): such a pair
        # is run again, three times at most.
        for _ in 1 2 3; do
            if [ $((i % 2)) -eq 1 ]; then
                b=$(run_bare 0 | value "first present")
                g=$($game_run 0 | value "first present")
            else
                g=$($game_run 0 | value "first present")
                b=$(run_bare 0 | value "first present")
            fi
            [ -n "$g" ] && [ -n "$b" ] && break
            echo "pair $i: the first picture was not seen (game: ${g:-no}, bare SDL: ${b:-no}), run again"
        done
        if [ -z "$g" ] || [ -z "$b" ]; then
            exit 1
        fi
        echo "$g" >>"$work/game.ms"
        echo "$b" >>"$work/bare.ms"
        ratio "$g" "$b" >>"$work/pair.ratios"
        echo >>"$work/pair.ratios"
        echo "pair $i ($1): game $g ms, bare SDL $b ms"
    done
    gm=$(median <"$work/game.ms")
    bm=$(median <"$work/bare.ms")
    echo "first present ($1), median of $pairs: game $gm ms, bare SDL $bm ms, ratio $(ratio "$gm" "$bm")," \
        "median of the pairs' ratios $(median <"$work/pair.ratios")"
}

first_presents "no window manager"
first_presents "loading, no window manager" run_loaded

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
first_presents "openbox"

# Peak memory: the bare program, the main menu and a plant day in turn,
# the order turning from round to round.
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
: >"$work/bare.kb"
: >"$work/menu.kb"
: >"$work/plant.kb"
for i in $(seq "$pairs"); do
    case $((i % 3)) in
        1) order="bare menu plant" ;;
        2) order="menu plant bare" ;;
        *) order="plant bare menu" ;;
    esac
    for who in $order; do
        case $who in
            bare) run_bare "$seconds" | value "peak memory" >>"$work/bare.kb" ;;
            menu) run_game "$seconds" | value "peak memory" >>"$work/menu.kb" ;;
            plant) run_plant "$seconds" | value "peak memory" >>"$work/plant.kb" ;;
        esac
    done
    echo "round $i: peak memory bare SDL $(mib "$(tail -n 1 "$work/bare.kb")") MiB," \
        "main menu $(mib "$(tail -n 1 "$work/menu.kb")") MiB," \
        "plant day $(mib "$(tail -n 1 "$work/plant.kb")") MiB"
done
bk=$(median <"$work/bare.kb")
mk=$(median <"$work/menu.kb")
pk=$(median <"$work/plant.kb")
echo "peak memory after $seconds s, median of $pairs: bare SDL $(mib "$bk") MiB;" \
    "main menu $(mib "$mk") MiB (bare + $(mib $((mk - bk))) MiB);" \
    "plant day $(mib "$pk") MiB (bare + $(mib $((pk - bk))) MiB)"

# What each has mapped of OpenGL and LLVM, and of the libraries the game
# loads only when it needs them, a few seconds in.
for who in menu plant bare; do
    case $who in
        bare) "$bare" "$logo" & ;;
        menu) XDG_CONFIG_HOME="$work/config" "$game" 2>/dev/null & ;;
        plant) XDG_CONFIG_HOME="$work/config" SORTOMATICA_DAY=1-1 "$game" 2>/dev/null & ;;
    esac
    p=$!
    sleep 5
    libs=$(grep -o -E '[^/]*(LLVM|libGL|libEGL|swrast|_dri|libgtk|libpango|libcurl)[^ ]*\.so[^ ]*' \
        "/proc/$p/maps" | sort -u | tr '\n' ' ')
    echo "$who maps: ${libs:-none of OpenGL, LLVM, GTK, Pango or libcurl}"
    kill "$p"
    wait "$p" 2>/dev/null
done
