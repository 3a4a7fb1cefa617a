#!/usr/bin/env bash
# The real program on copies of its Resources that someone has tampered
# with, as a player's copy may be:
#
# - a named pipe, a folder and a loop of symbolic links, each in turn, in
#   the place of a sound, a picture and a font: the main menu comes, each
#   of the three says once on standard error why it was not read, and
#   SIGTERM ends the game with 0 (a pipe once hung the game for good);
# - every PNG of shared/ and HI/ made a picture of 5 MB whose 100 text chunks
#   each inflate to 50 MB, with a colour profile named in escape sequences:
#   the main menu comes within 2 s of processor time more than on the
#   Resources as built, SIGTERM ends the game, standard error holds at most
#   two lines besides the trace and no control character but line breaks.
#
# How long each end took is printed; the waits are as generous as in the
# other real-window tests, so that a busy machine does not fail the test.
#
#   hostile_resources_test.sh <program> <the build's Resources>
set -u
script="$0"
. "$(dirname "$0")/desktop_helpers.sh"
game_test "$@"
if ! command -v python3 >/dev/null; then
    echo "python3 missing: test skipped"
    exit 77
fi
# The sanitizers' leak scan at the very end of a run takes seconds of its
# own under a debug build; the time printed is the game's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

report=""

# A copy of the Resources in the folder given: folders of its own, every
# file a link to the build's.
copy_resources() {
    cp -rs "$resources" "$1" || fail "cannot copy the Resources to $1"
}

# Processor time the program has used so far, in seconds.
processor_seconds() {
    awk -v tick="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / tick }' \
        "/proc/$pid/stat"
}

# Starts the game on the Resources given and waits for its main menu.
start_on() {
    rm -f "$trace"
    SORTOMATICA_TRACE=1 SORTOMATICA_RESOURCES="$1" "$bin" 2>"$trace" &
    pid=$!
    wait_until "the main menu on $1" screen_reached "DialogHandler MainMenuDialog"
}

# Ends the game with SIGTERM: exit code 0, the time it took noted.
end_with_sigterm() {
    local sent
    sent=$(now)
    kill -s TERM "$pid"
    wait_for_exit "the end after SIGTERM on $1"
    [ "$code" -eq 0 ] || fail "SIGTERM on $1: exit code $code, not 0"
    report+=" $1 ended $(printf %.2f "$(since "$sent")") s after SIGTERM;"
}

# Lines of standard error that name the file.
lines_naming() { grep -c -F -- "$1" "$trace"; }

sound=sounds/click.wav
picture=shared/interface_checkbox_off.png
font=fonts/scoreText.pwff
for kind in pipe folder loop; do
    copy="$work/$kind"
    copy_resources "$copy"
    for file in "$sound" "$picture" "$font"; do
        rm -f "$copy/$file"
        case $kind in
        pipe) mkfifo "$copy/$file" ;;
        folder) mkdir "$copy/$file" ;;
        loop) ln -s "$(basename "$file")" "$copy/$file" ;;
        esac
    done
    start_on "$copy"
    for file in "$sound" "$picture" "$font"; do
        n=$(lines_naming "$copy/$file")
        [ "$n" -eq 1 ] || fail "a $kind in place of $file: $n lines name it, not one"
    done
    end_with_sigterm "a $kind in place of a sound, a picture and a font"
done

# The Resources as built, for the processor time of a start.
start_on "$resources"
normal=$(processor_seconds)
end_with_sigterm "the Resources as built"

bombs="$work/bombs"
copy_resources "$bombs"
python3 - "$bombs" <<'PY' || fail "cannot make the pictures"
import os, struct, sys, zlib

def chunk(kind, data):
    return (struct.pack('>I', len(data)) + kind + data +
            struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

inflating = b'Comment\0\0' + zlib.compress(bytes(50 << 20), 9)
profile = chunk(b'iCCP', b'\x1b]0;owned\x07\x1b[2J\x1b[31m\0\0' + zlib.compress(b'x' * 500))
extra = profile + chunk(b'zTXt', inflating) * 100
for folder in ('shared', 'HI'):
    for name in sorted(os.listdir(os.path.join(sys.argv[1], folder))):
        if not name.endswith('.png'):
            continue
        path = os.path.join(sys.argv[1], folder, name)
        png = open(path, 'rb').read()
        os.remove(path)
        # After the signature and the header chunk.
        open(path, 'wb').write(png[:33] + extra + png[33:])
PY
size=$(stat -c %s "$bombs/shared/loadingCover.png")
[ "$size" -gt 5000000 ] || fail "the pictures made are of $size bytes, not over 5 MB"

start_on "$bombs"
bombed=$(processor_seconds)
awk -v a="$bombed" -v b="$normal" 'BEGIN { exit !(a - b < 2) }' ||
    fail "the main menu took $bombed s of processor time, against $normal s as built"
report+=" the main menu after ${bombed} s of processor time (${normal} s as built);"
end_with_sigterm "pictures of inflating text chunks"
grep -v "^sortomatica trace: " "$trace" >"$work/noise.log"
noise=$(wc -l <"$work/noise.log")
[ "$noise" -le 2 ] || fail "$noise lines on standard error besides the trace"
if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$trace"; then
    fail "a control character reached standard error: $(LC_ALL=C grep -n $'[\x01-\x09\x0b-\x1f\x7f]' "$trace" | head -n 3 | cat -v)"
fi

keep_pictures
echo "hostile resources:$report"
