#!/usr/bin/env bash
# A save into a full disk in the real program on a plain X server. The
# player's file is there; the program may write no more than a kilobyte into
# any file (a file size limit, its signal ignored, stands for a full disk).
# Done in the player list saves: the message box saying that the progress
# could not be saved comes up once, as a window of its own titled
# "Sortomatica", between two frames; Return closes it, the main menu comes
# back and the player's file is as it was. With room again (the limit
# lifted) the next Done saves the file and shows no box.
#
#   save_failure_test.sh <the game's program file> [a file for its standard error
#                        [windowed|full-screen]]
#
# The program's standard error is copied to the file given, for a caller
# that looks further at it. The player plays in a window unless told to play
# in full screen: under a window manager, whose frame would not fit around
# the window on a screen of the game's size, the clicks need the game's
# frame at its own size on the screen.
set -u
script="$0"
program="$1"
keep_errors="${2:-}"
full_screen=false
[ "${3:-windowed}" = full-screen ] && full_screen=true
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work
if ! command -v prlimit >/dev/null; then
    echo "prlimit missing: test skipped"
    exit 77
fi

prefs="$work/config/Pellworks/garbageGame.xml"
write_one_player "$prefs" $full_screen
stored=$(cat "$prefs")

# Only the program has the limit: its standard error reaches the log through
# a pipe, which no file size limit holds back.
(
    trap '' XFSZ
    ulimit -S -f 1
    SORTOMATICA_TRACE=1 XDG_CONFIG_HOME="$work/config" exec "$program"
) 2> >(cat >"$work/errors.log") &
pid=$!

said() { grep -q "$1" "$work/errors.log"; }
times_said() { grep -c "$1" "$work/errors.log"; }
menu="^sortomatica trace: screen DialogHandler MainMenuDialog\$"
menu_shown() { [ "$(times_said "$menu")" -ge "$1" ]; }
wait_until "the main menu" menu_shown 1

wait_until "the game's window" find_game_window
game=$found
box() { not_the_game_window $(windows_named Sortomatica); }

# Change Player (the sixth row of the menu), then Return for Done.
close_the_player_list() {
    local lists
    lists=$(times_said "screen DialogHandler ChangePlayerDialog")
    xdotool mousemove --window "$game" 240 490 click 1
    list_shown() { [ "$(times_said "screen DialogHandler ChangePlayerDialog")" -gt "$lists" ]; }
    wait_until "the player list" list_shown
    xdotool windowfocus --sync "$game" 2>/dev/null
    xdotool key --window "$game" Return
}

close_the_player_list
wait_until "a message box titled Sortomatica" box
message_box=$found
shoot "$work/box.png"
said "Preferences could not be saved to $prefs: " ||
    fail "standard error does not say why the save failed"
xdotool windowfocus --sync "$message_box" 2>/dev/null
xdotool key --window "$message_box" Return
box_gone() { ! box; }
wait_until "the message box closed by Return" box_gone
wait_until "the main menu again" menu_shown 2
shoot "$work/menu.png"
box && fail "a second message box came up"
[ "$(cat "$prefs")" = "$stored" ] || fail "the player's file changed"

prlimit --pid "$pid" --fsize=unlimited || fail "the file size limit could not be lifted"
close_the_player_list
wait_until "the main menu a third time" menu_shown 3
box && fail "a message box came up after a save that worked"
grep -q "careerHighScores" "$prefs" || fail "the save with room again did not write the file"
[ "$(times_said "^Preferences could not be saved")" = 1 ] || fail "more than one save failed"
[ "$(times_said "^sortomatica trace: message box Your progress could not be saved to ")" = 1 ] ||
    fail "not one message box said that the progress could not be saved"

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
[ -z "$keep_errors" ] || cp "$work/errors.log" "$keep_errors"
echo "save failure: one message box titled Sortomatica, Return took the player back to the" \
    "main menu with the file unchanged; with room again Done saved without a box"
keep_pictures
