#!/usr/bin/env bash
# The game's first frame against the bare SDL program's (bare_sdl_window
# showing the first picture the game shows, the loading cover, a PNG), timed by first_frame_watch: from
# the fork to the first damage of the program's window after which it holds
# more than a plain fill, knowing nothing of either picture; with it the
# processor time of all the program's threads by then. PAIRS pairs on an
# Xvfb of its own without a window manager, then PAIRS with openbox; each
# program pinned to the same processor, which of the two goes first
# alternating from pair to pair. Prints every pair, the medians, the ratio
# of the medians and the median of the pairs' own ratios, and the load.
#
#   [GAME=PROGRAM] first_frame.sh BUILD-FOLDER [PAIRS [PROCESSOR]]
set -u
build=$(cd "$1" && pwd)
pairs="${2:-12}"
cpu="${3:-$(($(nproc) - 1))}"
here=$(cd "$(dirname "$0")" && pwd)

watch="$build/bench/first_frame_watch"
bare="$build/bench/bare_sdl_window"
# GAME: another build of the game (a RelWithDebInfo one, as `make run` makes)
# set against this build's bare program.
game="${GAME:-$build/bin/sortomatica}"
cover="$build/Resources/shared/loadingCover.png"

load() { cut -d' ' -f1-3 /proc/loadavg; }

if [ "${INSIDE_XVFB:-}" != 1 ]; then
    if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null ||
        ! command -v xprop >/dev/null; then
        echo "first_frame.sh: Xvfb, openbox or xprop missing: not measured"
        exit 0
    fi
    echo "load before: $(load) on $(nproc) processors; programs pinned to processor $cpu"
    INSIDE_XVFB=1 bash "$here/../tests/smoke/own_xvfb.sh" 800x600x24 bash "$0" "$@"
    status=$?
    echo "load after: $(load)"
    exit "$status"
fi

work=$(mktemp -d)
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1

# One start of the game as a new player's (no preferences) or of the bare
# program; prints the watcher's line.
# The watcher starts programs by their path.
pin=$(command -v taskset)
run_game() {
    rm -rf "$work/config"
    mkdir -p "$work/config"
    XDG_CONFIG_HOME="$work/config" "$watch" "$pin" -c "$cpu" "$game" 2>>"$work/errors"
}
run_bare() { "$watch" "$pin" -c "$cpu" "$bare" "$cover" 2>>"$work/errors"; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The wall and processor milliseconds of a watcher's line.
wall() { sed -n 's/^first frame: \([0-9.]*\) ms.*/\1/p'; }
processor() { sed -n 's/.*processor \([0-9.]*\) ms.*/\1/p'; }

pairs_of() {
    : >"$work/pairs"
    for i in $(seq "$pairs"); do
        if [ $((i % 2)) -eq 1 ]; then
            b=$(run_bare)
            g=$(run_game)
        else
            g=$(run_game)
            b=$(run_bare)
        fi
        gw=$(wall <<<"$g") gp=$(processor <<<"$g") bw=$(wall <<<"$b") bp=$(processor <<<"$b")
        if [ -z "$gw" ] || [ -z "$bw" ]; then
            echo "pair $i ($1): no frame seen (game: ${g:-none}, bare SDL: ${b:-none})"
            tail -n 5 "$work/errors"
            exit 1
        fi
        echo "$gw $bw $gp $bp" >>"$work/pairs"
        echo "pair $i ($1): game $gw ms ($gp ms processor), bare SDL $bw ms ($bp ms processor)"
    done
    awk -v where="$1" '
        function median(a, n,   i, j, t) {
            for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        { gw[NR] = $1; bw[NR] = $2; gp[NR] = $3; bp[NR] = $4; r[NR] = $1 / $2; rp[NR] = $3 / $4 }
        END {
            n = NR; g = median(gw, n); b = median(bw, n); pg = median(gp, n); pb = median(bp, n)
            printf "first frame (%s), median of %d: game %.1f ms, bare SDL %.1f ms, ratio %.2f, median of the pairs'"'"' ratios %.2f\n", where, n, g, b, g / b, median(r, n)
            printf "processor time by then (%s): game %.1f ms, bare SDL %.1f ms, ratio %.2f, median of the pairs'"'"' ratios %.2f\n", where, pg, pb, pg / pb, median(rp, n)
        }' "$work/pairs"
}

pairs_of "no window manager"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
pairs_of "openbox"
