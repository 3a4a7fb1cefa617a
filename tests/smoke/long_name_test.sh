#!/usr/bin/env bash
# A name of one character as the eye sees it but 100,001 code points: "a"
# and 100,000 combining acute accents, current in a preferences file written
# by hand. The game reaches its main menu within 1.5 times the processor time
# it takes with "Ann" current (the same run, the same machine; the best of up
# to three pairs, as a busy machine's neighbours may slow either), greets the player,
# shows the name in the player list and in the Remove prompt, and keeps
# running to Ctrl+Q; the file still holds the name whole.
#
#   long_name_test.sh <program> <Resources folder>
set -u
script="$0"
. "$(dirname "$0")/desktop_helpers.sh"
game_test "$@"
command -v python3 >/dev/null || { echo "python3 missing: test skipped"; exit 77; }

prefs="$XDG_CONFIG_HOME/Pellworks/garbageGame.xml"
long=$(python3 -c 'print("a" + "\u0301" * 100000, end="")')
# players CURRENT: the file with Ann (1) and the long name (2), the one
# given current.
players() {
    local i profiles="" name
    for i in 1 2; do
        name=Ann
        [ "$i" = 2 ] && name=$long
        profiles+="<key>$i</key><dict><key>ID</key><string>0A1B2C3D-0000-4000-8000-00000000000$i</string>"
        profiles+="<key>Name</key><string>$name</string><key>fullScreen</key><false/>"
        profiles+="<key>seenTutorial</key><true/></dict>"
    done
    mkdir -p "$(dirname "$prefs")"
    cat >"$prefs" <<EOF
<?xml version="1.0"?>
<xmldict version="1.1"><key>UserProfiles</key><dict>$profiles</dict><key>CurrentProfile</key><string>0A1B2C3D-0000-4000-8000-00000000000$1</string></xmldict>
EOF
}

# The processor seconds a process has had, all its threads', from /proc:
# what the game itself spent, however busy the machine is besides.
processor_seconds() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    awk -v ticks="$(getconf CLK_TCK)" '{ print ($12 + $13) / ticks }' <<<"$stat"
}
# to_menu CURRENT: the game with that player current, started and timed up
# to the trace's main menu; the processor seconds it took in `took`.
to_menu() {
    players "$1"
    SORTOMATICA_TRACE=1 "$bin" 2>"$trace" &
    pid=$!
    wait_until "the main menu (player $1)" traced "screen DialogHandler MainMenuDialog"
    took=$(processor_seconds "$pid") || fail "the game (player $1) ended at its main menu"
    wait_until "the game's window" find_game_window
    wid=$found
    xdotool mousemove 799 599
    wait_until "the main menu's picture" screen_looks_like "$work/menu.png" \
        "$resources/shared/menubackground.jpg"
    timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true
}

# settled_shot NAME: the screen, once settled, in $work/NAME.png.
settled_shot() {
    shoot "$work/$1.png"
    wait_until "a settled $1" settled "$work/$1.png"
}
# shows_name WHAT RECT PICTURE: the name as the player list draws it (in
# $work/name.png) stands somewhere in the rectangle of the picture.
shows_name() {
    crop "$3" "$2" "$work/part.png"
    local found
    found=$(compare -metric AE -fuzz 5% -subimage-search "$work/part.png" "$work/name.png" null: 2>&1 |
        sed 's/[^0-9].*//')
    [ "$found" = 0 ] || fail "$1 does not show the name as the player list does"
    echo "long_name: $1 shows the name"
}

for pair in 1 2 3; do
    to_menu 1
    ann=$took
    quit_with_ctrl_q
    to_menu 2
    echo "long_name: the main menu after $took processor s with the long name current, $ann s with Ann"
    less_than "$took" "$(awk -v a="$ann" 'BEGIN { print a * 1.5 }')" && break
    [ "$pair" = 3 ] &&
        fail "the main menu came after $took processor s with the long name, $ann s with Ann"
    quit_with_ctrl_q
done
settled_shot menu-long

# The player list: Ann's box and then the long name's, at (96, 187 + 40 i),
# each caption 52 right of its box. The name's ink, "á" (its marks past 30
# not drawn), is cut out of it; the empty third row has none.
lists=$(screen_count "DialogHandler ChangePlayerDialog")
click_at 240 490
wait_for_screen "DialogHandler ChangePlayerDialog" "$lists"
settled_shot list
# The size of the ink in a rectangle of the list ("1x1" for none).
ink_size() {
    convert "$work/list.png" -crop "$1" +repage -fuzz 10% -trim -format '%wx%h' info: 2>/dev/null
}
[ "$(ink_size 100x45+140+267)" = 1x1 ] || fail "ink in the player list's third row, where no one stands"
# The letter with its accents stands taller than a "…" alone would.
size=$(ink_size 100x45+140+227)
[ "${size#*x}" -ge 12 ] || fail "no letter in the player list's second row (its ink: $size)"
convert "$work/list.png" -crop 100x45+140+227 +repage -fuzz 10% -trim +repage "$work/name.png"
shows_name "the greeting" 800x30+0+0 "$work/menu-long.png"

# Remove names the current player: its prompt, then Esc back to the list.
prompts=$(screen_count "DialogHandler MessageBoxDialog")
click_at 567 435
wait_for_screen "DialogHandler MessageBoxDialog" "$prompts"
settled_shot prompt
shows_name "the Remove prompt" 600x40+90+175 "$work/prompt.png"
lists=$(screen_count "DialogHandler ChangePlayerDialog")
xdotool key --clearmodifiers Escape
wait_for_screen "DialogHandler ChangePlayerDialog" "$lists"

quit_with_ctrl_q
whole() {
    python3 - "$prefs" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8").read()
sys.exit(0 if "<string>a" + "\u0301" * 100000 + "</string>" in text else 1)
PY
}
whole || fail "the file no longer holds the name whole"
echo "long_name: the file holds the name whole"
keep_pictures
exit 0
