#!/usr/bin/env bash
# The game installed as a player has it (cmake --install), each time with
# one of its modules deleted, on an X server that has a core font, as a
# desktop's has, under the window manager given (or none: bare). Each time
# standard error names the module and the reason in one line, once, and
# says nothing else about it.
# - Without the toolkit (toolkit.so): a save into a full disk is still told,
#   in SDL's own message box titled "Sortomatica" (save_failure_test.sh), and
#   so is a player's file that cannot be read, kept aside at the start
#   (damaged_preferences_test.sh);
#   the developer console says in such a box that it cannot open, Return
#   closes the box and the day goes on.
# - Without system-font text (fonts.so): the greeting "Welcome 王小明 Ann"
#   shows a hollow box for each of the three characters the game's fonts
#   lack: the line stands wider and with more ink than "Welcome Ann".
# - Without the mixer (sound.so): the main menu comes up in silence.
#
#   missing_modules_test.sh <build folder> <the console's access code> <openbox|fluxbox|bare>
set -u
script="$0"
build="$1"
code="$2"
manager="$3"
. "$(dirname "$0")/desktop_helpers.sh"
xvfb_core_font=1
inside_xvfb "$@"
make_work
# Under a window manager the player plays in full screen: a frame around
# the window would not fit on a screen of the game's size, and the game's
# frame would be scaled down to fit, away from where the clicks and the
# pictures look for it.
full_screen=false
play=windowed
if [ "$manager" != bare ]; then
    start_window_manager "$manager"
    full_screen=true
    play=full-screen
fi

usr="$work/usr"
cmake --install "$build" --prefix "$usr" >"$work/install.log" 2>&1 ||
    fail "cmake --install into $usr failed: $(tail -n 5 "$work/install.log")"
bin="$usr/bin/sortomatica"
resources=$(find "$usr" -type d -path '*/sortomatica/Resources' | head -n 1)
modules=$(dirname "$(find "$usr" -path '*/sortomatica/toolkit.so' | head -n 1)")
export XDG_CONFIG_HOME="$work/config"
trace="$work/errors.log"

# without MODULE: that module deleted, the one deleted before back in place.
without() {
    [ -n "${gone:-}" ] && mv "$work/$gone.so" "$modules/$gone.so"
    gone="$1"
    mv "$modules/$gone.so" "$work/$gone.so" || fail "no $gone.so in $modules"
}

# told_once FILE: the standard error in the file names the deleted module and
# the reason once, in one line, and says nothing else about it.
told_once() {
    local lines
    lines=$(grep -c "^Sortomatica cannot load $modules/$gone.so: [a-z]" "$1")
    [ "$lines" = 1 ] || fail "without $gone.so: $lines lines naming it, not 1: $(cat "$1")"
    if grep -E "No display for the window|no audio device" "$1"; then
        fail "without $gone.so: standard error says more than that it is missing"
    fi
    echo "missing modules: without $gone.so, standard error said once why"
}

# One player, current, with the name given.
player_named() {
    mkdir -p "$XDG_CONFIG_HOME/Pellworks"
    cat >"$XDG_CONFIG_HOME/Pellworks/garbageGame.xml" <<EOF
<?xml version="1.0"?>
<xmldict version="1.1"><key>UserProfiles</key><dict><key>0</key><dict><key>ID</key><string>0A1B2C3D-0000-4000-8000-000000000000</string><key>Name</key><string>$1</string><key>FullScreen</key><$full_screen/><key>seenTutorial</key><true/></dict></dict><key>CurrentProfile</key><string>0A1B2C3D-0000-4000-8000-000000000000</string></xmldict>
EOF
}

# Whatever is open of the program's own that is not the game's window and is
# titled "Sortomatica": a message box.
box() { not_the_game_window $(windows_named Sortomatica); }
box_gone() { ! box; }

without toolkit
bash "$(dirname "$0")/save_failure_test.sh" "$bin" "$work/save-errors.log" "$play" ||
    fail "without toolkit.so the failed save was not told in a box"
told_once "$work/save-errors.log"
bash "$(dirname "$0")/damaged_preferences_test.sh" "$bin" "" "$work/damaged-errors.log" ||
    fail "without toolkit.so the player's file kept aside was not told in a box"
told_once "$work/damaged-errors.log"

# The console, asked for on a day started straight into the plant.
rm -rf "$XDG_CONFIG_HOME"
: >"$trace"
SORTOMATICA_TRACE=1 SORTOMATICA_DAY=1-1 "$bin" 2>>"$trace" &
pid=$!
wait_until "the plant" traced "screen TheGameCoreObject"
wait_until "the game's window" find_game_window
wid=$found
type_console_code "$wid" "$code"
wait_until "a box saying the console cannot open" box
shoot "$work/console-box.png"
xdotool windowfocus --sync "$found" 2>/dev/null
xdotool key --window "$found" Return
wait_until "the box closed by Return" box_gone
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --window "$wid" Escape
wait_until "the pause screen after the box" traced "screen DialogHandler PauseDialog"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
told_once "$trace"

# The greeting of the main menu (its top line) with the player's name, its ink as a picture
# of dark and light; sets `span` (the width its ink spans) and `ink` (the
# count of dark pixels).
greeting() {
    player_named "$1"
    start_game
    shoot "$work/$2.png"
    wait_until "a settled main menu ($1)" settled "$work/$2.png"
    quit_with_ctrl_q
    convert "$work/$2.png" -crop 800x28+0+0 +repage -colorspace gray -threshold 30% -negate \
        "$work/$2-ink.png"
    span=$(convert "$work/$2-ink.png" -trim -format '%w' info:)
    ink=$(convert "$work/$2-ink.png" -format '%[fx:int(mean*w*h+0.5)]' info:)
}

without fonts
greeting "Ann" plain
plain_span=$span
plain_ink=$ink
greeting "王小明 Ann" boxes
# Three boxes and a space more: each box at least 8 pixels wide with its
# room, and its outline at least 30 pixels of ink.
[ "$span" -ge $((plain_span + 3 * 8)) ] ||
    fail "\"Welcome 王小明 Ann\" spans $span pixels, \"Welcome Ann\" $plain_span: no boxes"
[ "$ink" -ge $((plain_ink + 3 * 30)) ] ||
    fail "\"Welcome 王小明 Ann\" has $ink pixels of ink, \"Welcome Ann\" $plain_ink: no boxes"
echo "missing modules: the name in Chinese stands as boxes ($span pixels wide, $ink of ink;" \
    "without it $plain_span and $plain_ink)"
told_once "$trace"

without sound
player_named "Ann"
start_game
wait_until "the line about sound.so" grep -q "cannot load .*/sound.so" "$trace"
quit_with_ctrl_q
told_once "$trace"

keep_pictures
exit 0
