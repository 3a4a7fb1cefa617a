#!/usr/bin/env bash
# What the game's processor time comes to where little or nothing moves,
# each in a real window under an Xvfb of its own with openbox, the programs
# pinned to one processor (CPU, default the last one):
#   - the main menu, the pause screen and the end-of-day form standing
#     still, beside a bare SDL program (bare_sdl_window) that shows one
#     picture at 60 frames a second: PAIRS pairs of runs, the two in turn
#     (which goes first alternating), each measured over SECONDS once the
#     screen is up;
#   - a plant day (SORTOMATICA_DAY=1-1) in full screen against the same day
#     in a window, on a 1920 x 1080 screen: PAIRS pairs the same way;
#   - the screens that wait for the player (MEASURE=waiting): the name
#     entry of a new player with "Ann" typed in and with an Arabic name,
#     and the main menu beside them, PAIRS runs each in turn: the
#     processor time and the wake-ups of the program's main thread a
#     second (the times it went to sleep, its voluntary context switches);
#     with SOUND=dummy also the main menu with its music mixed for SDL's
#     dummy sound device.
# Prints every run in percent of one processor, the medians and the ratios.
# No sound device: the game runs silently, as the bare program does. The
# end-of-day form is reached through the developer console ("notime").
#
#   idle_cost.sh BUILD-FOLDER [PAIRS [SECONDS [BARE-PROGRAM]]]
set -u
build=$(cd "$1" && pwd)
pairs="${2:-5}"
seconds="${3:-30}"
bare="${4:-$build/bench/bare_sdl_window}"
script="$0"
. "$(dirname "$0")/../tests/smoke/desktop_helpers.sh"

if [ -z "${MEASURE:-}" ]; then
    # One server for the still screens, one for the screens that wait, one
    # of 1920 x 1080 for full screen.
    MEASURE=still xvfb_screen=800x600 bash "$0" "$@" || exit 1
    MEASURE=waiting xvfb_screen=800x600 bash "$0" "$@" || exit 1
    exec env MEASURE=fullscreen xvfb_screen=1920x1080 bash "$0" "$@"
fi
inside_xvfb "$@"
make_work
start_window_manager openbox
unset SDL_AUDIODRIVER

bin="$build/bin/sortomatica"
picture="$build/Resources/shared/menubackground.jpg"
cpu="${CPU:-$(($(nproc) - 1))}"
ticks=$(getconf CLK_TCK)
trace="$work/errors.log"
export XDG_CONFIG_HOME="$work/config"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Processor time (user and system, in clock ticks) a process has used.
used() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The times the process's main thread went to sleep.
sleeps() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/task/$1/status"; }

# Percent of one processor the process uses over the measuring time; with
# WAKES set, then the wake-ups of its main thread a second.
measure() {
    local before after slept="" woke=""
    before=$(used "$1")
    [ -n "${WAKES:-}" ] && slept=$(sleeps "$1")
    sleep "$seconds"
    after=$(used "$1")
    [ -n "${WAKES:-}" ] && woke=$(sleeps "$1")
    awk -v a="$before" -v b="$after" -v t="$ticks" -v s="$seconds" \
        'BEGIN { printf "%.2f\n", (b - a) * 100 / t / s }'
    if [ -n "${WAKES:-}" ]; then
        awk -v a="$slept" -v b="$woke" -v s="$seconds" 'BEGIN { printf "%.1f\n", (b - a) / s }'
    fi
}

# The player's preferences: one player, in a window (false) or in full
# screen (true).
prefs() {
    rm -rf "$XDG_CONFIG_HOME"
    mkdir -p "$XDG_CONFIG_HOME/Pellworks"
    local id="0A1B2C3D-0000-4000-8000-0000000000B5"
    cat >"$XDG_CONFIG_HOME/Pellworks/garbageGame.xml" <<EOF
<?xml version="1.0"?>
<xmldict version="1.1"><key>UserProfiles</key><dict><key>0</key><dict><key>ID</key><string>$id</string><key>Name</key><string>Bo</string><key>fullScreen</key><$1/><key>seenTutorial</key><true/></dict></dict><key>CurrentProfile</key><string>$id</string></xmldict>
EOF
}

# The game brought to a screen, measured there, and ended. The screen
# "name:NAME" is a new player's name entry with NAME typed in (no player
# saved yet).
run_game() {
    local screen=$1 day=1-1
    prefs "${2:-false}"
    local sound=()
    case $screen in menu | menu+sound | name:*) day="" ;; esac
    [ "${screen%%:*}" = name ] && rm -rf "$XDG_CONFIG_HOME"
    # SDL's dummy sound device takes the mixed music at a sound card's pace.
    [ "$screen" = menu+sound ] && sound=(SDL_AUDIODRIVER=dummy)
    env "${sound[@]}" SORTOMATICA_TRACE=1 SORTOMATICA_DAY=$day taskset -c "$cpu" "$bin" \
        2>"$trace" &
    pid=$!
    case $screen in
    menu | menu+sound) wait_for_screen "DialogHandler MainMenuDialog" ;;
    name:*)
        wait_for_screen "DialogHandler MainMenuDialog"
        wait_until "the game's window" find_game_window
        wid=$found
        timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true
        # "Play Full Game" with no player: the name entry.
        click_at 240 240
        wait_for_screen "DialogHandler PlayerNameDialog"
        xdotool key --clearmodifiers --delay 20 $(printf 'BackSpace %.0s' $(seq 1 40))
        xdotool type --delay 50 "${screen#name:}"
        ;;
    plant) wait_for_screen TheGameCoreObject ;;
    pause)
        wait_for_screen TheGameCoreObject
        sleep 2
        xdotool key Escape
        wait_for_screen "DialogHandler PauseDialog"
        ;;
    endofday)
        wait_for_screen TheGameCoreObject
        sleep 2
        xdotool key BackSpace
        xdotool type --delay 50 plumbox
        sleep 2
        xdotool type --delay 50 notime
        xdotool key Return
        wait_for_screen "DialogHandler EndOfGameDialog"
        ;;
    esac
    # The cross-fade ends; the pointer rests out of the way.
    xdotool mousemove 790 590
    sleep 2
    measure "$pid"
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}

run_bare() {
    taskset -c "$cpu" "$bare" "$picture" &
    local bare_pid=$!
    sleep 2
    measure "$bare_pid"
    kill "$bare_pid"
    wait "$bare_pid" 2>/dev/null
}

# PAIRS alternating pairs of two runs; prints each, the medians and their
# ratio.
pairs_of() {
    local label=$1 first=$2 second=$3 a b
    : >"$work/a"
    : >"$work/b"
    for i in $(seq "$pairs"); do
        if [ $((i % 2)) -eq 1 ]; then
            a=$($first)
            b=$($second)
        else
            b=$($second)
            a=$($first)
        fi
        for value in "$a" "$b"; do
            if ! [[ "$value" =~ ^[0-9.]+$ ]]; then
                echo "$label, pair $i: not measured: $value"
                exit 1
            fi
        done
        echo "$a" >>"$work/a"
        echo "$b" >>"$work/b"
        echo "$label, pair $i: $a % and $b % of a processor"
    done
    a=$(median <"$work/a")
    b=$(median <"$work/b")
    echo "$label: medians $a % and $b %, ratio" \
        "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
}

# PAIRS runs of each screen that waits, in turn (with SOUND=dummy also the
# main menu playing its music into SDL's dummy sound device); prints each
# run and the medians.
waiting() {
    local screen label runs screens=("name:Ann" "name:سارة" menu)
    [ "${SOUND:-}" = dummy ] && screens+=(menu+sound)
    export WAKES=1
    : >"$work/runs"
    for i in $(seq "$pairs"); do
        for screen in "${screens[@]}"; do
            runs=($(run_game "$screen"))
            if ! [[ "${runs[0]:-}" =~ ^[0-9.]+$ && "${runs[1]:-}" =~ ^[0-9.]+$ ]]; then
                echo "$screen, run $i: not measured: ${runs[*]}"
                exit 1
            fi
            echo "$screen ${runs[0]} ${runs[1]}" >>"$work/runs"
            echo "$screen, run $i: ${runs[0]} % of a processor, ${runs[1]} wake-ups a second"
        done
    done
    for screen in "${screens[@]}"; do
        label=$screen
        [ "$screen" = menu ] && label="main menu"
        [ "$screen" = menu+sound ] && label="main menu with the dummy sound device"
        echo "$label: medians $(awk -v s="$screen" '$1 == s { print $2 }' "$work/runs" | median) %" \
            "of a processor, $(awk -v s="$screen" '$1 == s { print $3 }' "$work/runs" | median)" \
            "wake-ups a second"
    done
}

echo "processor $cpu, $seconds s a run; load average $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$MEASURE" = waiting ]; then
    waiting
elif [ "$MEASURE" = still ]; then
    for screen in menu pause endofday; do
        pairs_of "$screen (the game, the bare program)" "run_game $screen" run_bare
    done
else
    pairs_of "plant at 1920x1080 (full screen, window)" "run_game plant true" \
        "run_game plant false"
fi
