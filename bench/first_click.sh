#!/usr/bin/env bash
# The first click that opens a screen, in builds of the game side by side:
# the time from a click on a button of the main menu to the first change of
# the window on the screen, watched from outside (first_click_watch: the
# pointer moved over the button with the X server's test extension, its
# hover let settle, then pressed and released). Each run is a new start of
# the game for a saved player (windowed, past the tutorial), up to its main
# menu standing still, on an Xvfb of its own without a window manager; the
# game is pinned to one processor, the X server and the watcher to another.
# The builds are run in turn, round after round, the order turning from
# round to round; prints every round, the medians, and each other build's
# median against the first's (difference and ratio), and how busy the
# machine was.
#
#   first_click.sh BUILD-FOLDER OTHER-BUILD-FOLDER...
#
# BUILD-FOLDER holds the watcher (bench/first_click_watch) and a game
# (bin/sortomatica with its Resources); each OTHER-BUILD-FOLDER another game
# laid out the same way, say a build of an earlier version. From the
# environment: ROUNDS (10), PROCESSOR, the game's (the last but two by
# default: the start's yardstick takes the last), the one before it the X
# server's and the watcher's; BUTTONS, some of: customize play awards scores
# players (all by default).
set -u
builds=()
for folder in "$@"; do
    builds+=("$(cd "$folder" && pwd)")
done
if [ "${#builds[@]}" -lt 2 ]; then
    echo "usage: first_click.sh BUILD-FOLDER OTHER-BUILD-FOLDER..." >&2
    exit 2
fi
rounds="${ROUNDS:-10}"
cpu="${PROCESSOR:-$(($(nproc) - 3))}"
xcpu=$((cpu > 0 ? cpu - 1 : cpu + 1))
buttons="${BUTTONS:-customize play awards scores players}"
here=$(cd "$(dirname "$0")" && pwd)

load() { cut -d' ' -f1-3 /proc/loadavg; }

if [ "${INSIDE_XVFB:-}" != 1 ]; then
    if ! command -v Xvfb >/dev/null; then
        echo "first_click.sh: Xvfb missing: nothing measured"
        exit 0
    fi
    echo "load before: $(load) on $(nproc) processors; games pinned to processor $cpu," \
        "the X server and the watcher to $xcpu"
    # Inside, the processors the program may use are one: what was chosen
    # out here goes in.
    INSIDE_XVFB=1 PROCESSOR="$cpu" taskset -c "$xcpu" \
        bash "$here/../tests/smoke/own_xvfb.sh" 800x600x24 bash "$0" "${builds[@]}"
    status=$?
    echo "load after: $(load)"
    exit "$status"
fi

watch="${builds[0]}/bench/first_click_watch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The watcher starts the game by its path.
pin=$(command -v taskset)
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Where each button of the main menu's column is, and what it opens.
where() {
    case "$1" in
        customize) echo "240 340 Customize" ;;
        play) echo "240 240 Play Full Game (the day's first screen)" ;;
        awards) echo "240 390 Awards" ;;
        scores) echo "240 440 High Scores" ;;
        players) echo "240 490 Change Player" ;;
        *) return 1 ;;
    esac
}

# One run of the game in the folder given: a click on the point given;
# prints the milliseconds to the first change.
run() {
    local build="$1" x="$2" y="$3"
    local id="0A1B2C3D-0000-4000-8000-00000000C11C"
    rm -rf "$work/config"
    mkdir -p "$work/config/Pellworks"
    cat >"$work/config/Pellworks/garbageGame.xml" <<EOF
<?xml version="1.0"?>
<xmldict version="1.1"><key>UserProfiles</key><dict><key>0</key><dict><key>ID</key><string>$id</string><key>Name</key><string>Ann</string><key>fullScreen</key><false/><key>seenTutorial</key><true/></dict></dict><key>CurrentProfile</key><string>$id</string></xmldict>
EOF
    XDG_CONFIG_HOME="$work/config" "$watch" "$build/Resources/shared/menubackground.jpg" \
        "$x" "$y" "$pin" -c "$cpu" "$build/bin/sortomatica" 2>"$work/watch.log" |
        sed -n 's/^first click: \([0-9.]*\) ms$/\1/p'
}

n=${#builds[@]}
for button in $buttons; do
    if ! place=$(where "$button"); then
        echo "first_click.sh: no button called $button"
        exit 2
    fi
    read -r x y label <<<"$place"
    for k in $(seq 0 $((n - 1))); do
        : >"$work/$k.ms"
    done
    for i in $(seq "$rounds"); do
        line="$label, round $i:"
        for j in $(seq 0 $((n - 1))); do
            k=$(((i + j) % n))
            # A run that saw no change (the game ended, the menu never stood
            # still) is tried again, three times at most.
            for _ in 1 2 3; do
                ms=$(run "${builds[$k]}" "$x" "$y")
                [ -n "$ms" ] && break
                echo "$label, round $i, build $((k + 1)): no change seen: $(cat "$work/watch.log")"
            done
            if [ -z "$ms" ]; then
                exit 1
            fi
            echo "$ms" >>"$work/$k.ms"
        done
        for k in $(seq 0 $((n - 1))); do
            line="$line build $((k + 1)) $(tail -n 1 "$work/$k.ms") ms"
        done
        echo "$line"
    done
    first=$(median <"$work/0.ms")
    echo "$label, median of $rounds: build 1 (${builds[0]}) $first ms"
    for k in $(seq 1 $((n - 1))); do
        awk -v l="$label" -v k=$((k + 1)) -v f="${builds[$k]}" -v a="$first" \
            -v b="$(median <"$work/$k.ms")" 'BEGIN {
            printf "%s, median of build %d (%s): %.1f ms; build 1 against it: %+.1f ms, ratio %.2f\n",
                l, k, f, b, a - b, a / b }'
    done
done
