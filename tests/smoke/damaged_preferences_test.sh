#!/usr/bin/env bash
# A player's file that the game cannot read, in the real program: "&#0;" in
# the one player's name. The game starts afresh and says so on screen: a
# message box titled "Sortomatica" comes up once, its text naming the file
# the old one is kept as (garbageGame.xml.bad, which holds its bytes as they
# were), and standard error says so in its line too. Return closes the box
# and the first run's main menu comes; Ctrl+Q ends the game, and nothing
# was written over the kept file.
#
# With PREFS_DAMAGE=misspelt the file is well-formed but not of the game's
# shape: the players' <dict> misspelt <dictionary> by a hand edit. It reads
# as no player, and is kept aside and told in the same way, before anything
# is saved; a new player is then made for the endless game, and the save
# that brings leaves the kept file as it was.
#
#   [PREFS_DAMAGE=misspelt] damaged_preferences_test.sh <the game's program file>
#                               [openbox|fluxbox [a file for its standard error]]
#
# With a window manager named, the test starts it; without one it runs on
# whatever the display has (a caller's manager, or none). The program's
# standard error is copied to the file given, for a caller that looks
# further at it.
set -u
script="$0"
bin="$1"
manager="${2:-}"
keep_errors="${3:-}"
damage="${PREFS_DAMAGE:-name}"
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work
[ -z "$manager" ] || start_window_manager "$manager"
export XDG_CONFIG_HOME="$work/config"

prefs="$XDG_CONFIG_HOME/Pellworks/garbageGame.xml"
if [ "$damage" = misspelt ]; then
    write_one_player "$prefs" false
    # The players' dictionary is the one at the first depth.
    sed -i 's|^\t<dict>$|\t<dictionary>|; s|^\t</dict>$|\t</dictionary>|' "$prefs"
    [ "$(grep -c 'dictionary>' "$prefs")" = 2 ] || fail "the players' dictionary was not misspelt"
else
    write_damaged_player "$prefs" false
fi
cp "$prefs" "$work/written.xml"

trace="$work/errors.log"
: >"$trace"
SORTOMATICA_TRACE=1 "$bin" 2>>"$trace" &
pid=$!

box() { not_the_game_window $(windows_named Sortomatica); }
box_gone() { ! box; }
boxes_traced() { grep -c "^sortomatica trace: message box " "$trace"; }
wait_until "a message box in the trace" traced "message box "
wait_until "a message box titled Sortomatica on the screen" box
message_box=$found
shoot "$work/damaged-box.png"
window_geometry "$message_box"
share=$(dark_share "$work/damaged-box.png" "${WIDTH}x${HEIGHT}+${X}+${Y}")
less_than 0.01 "$share" || fail "hardly any text in the message box (dark share $share)"
grep -qF "sortomatica trace: message box Your saved players could not be read." "$trace" ||
    fail "the box does not say that the saved players could not be read"
grep -qF "kept as $prefs.bad," "$trace" || fail "the box does not name $prefs.bad"
grep -qF "Preferences file $prefs could not be read (" "$trace" ||
    fail "standard error has no line about the file"
grep -qF "it is kept as $prefs.bad" "$trace" || fail "standard error does not name $prefs.bad"
cmp -s "$work/written.xml" "$prefs.bad" || fail "$prefs.bad does not hold the file's bytes"
[ "$damage" != misspelt ] || grep -qF "it does not know <dictionary>" "$trace" ||
    fail "standard error does not name the element the game does not know"

xdotool windowfocus --sync "$message_box" 2>/dev/null
xdotool key --window "$message_box" Return
wait_until "the message box closed by Return" box_gone
wait_until "the main menu" traced "screen DialogHandler MainMenuDialog"
wait_until "the game's window" find_game_window
wid=$found
if [ "$damage" = misspelt ]; then
    # "Play Endless Game" with no player: the name entry, a new player, the map.
    xdotool mousemove 799 599
    timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true
    new_endless_player "Bo"
fi
quit_with_ctrl_q
[ "$(boxes_traced)" = 1 ] || fail "$(boxes_traced) message boxes, not 1"
cmp -s "$work/written.xml" "$prefs.bad" || fail "$prefs.bad changed while the game ran"
[ ! -e "$prefs.bad-2" ] || fail "a second copy was kept aside"
[ -z "$keep_errors" ] || cp "$trace" "$keep_errors"
echo "damaged preferences ($damage): one message box naming $prefs.bad${manager:+ under $manager}," \
    "which holds the file's bytes; Return led to the first run's main menu"
keep_pictures
