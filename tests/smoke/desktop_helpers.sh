# What the tests of the program's desktop windows share: their own Xvfb
# with no window manager, waiting with generous limits, finding windows,
# pictures of the screen. Sourced by those tests, with `script` set to the
# test's own path and the test's arguments after it.
#
#   inside_xvfb "$@"    re-runs the test on an Xvfb of its own (own_xvfb.sh; exit
#                       77 where Xvfb, xdotool, ImageMagick or xdpyinfo is missing),
#                       its screen 800 x 600 unless `xvfb_screen` says otherwise,
#                       with a core font where `xvfb_core_font` is set
#   start_window_manager [openbox|fluxbox|i3]
#                       a window manager on that display, as a player's desktop
#                       has one: openbox unless named (exit 77 where it or
#                       xprop is missing)
#   game_test "$@"      all of that but the window manager for a test whose
#                       arguments are the program and its Resources folder
#   start_game [DAY]    the program with its trace, up to its main menu or the
#                       plant of the day given; quit_with_ctrl_q ends it
#   start_neighbour     another program's window, in `neighbour`

# Every wait ends after this many seconds at the most.
limit=${SMOKE_LIMIT:-90}
pid=""
work=""
wid=""

inside_xvfb() {
    if [ "${INSIDE_XVFB:-}" = 1 ]; then
        return 0
    fi
    if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null ||
        ! command -v import >/dev/null || ! command -v xdpyinfo >/dev/null; then
        echo "Xvfb, xdotool, ImageMagick or xdpyinfo missing: test skipped"
        exit 77
    fi
    # A server of our own, on a display number it picks itself: others may
    # be starting theirs at the same moment.
    INSIDE_XVFB=1 CORE_FONT="${xvfb_core_font:-}" exec bash \
        "$(dirname "${BASH_SOURCE[0]}")/own_xvfb.sh" "${xvfb_screen:-800x600}x24" bash "$script" "$@"
}

# A scratch folder, removed with the program (when still running) at exit.
make_work() {
    work=$(mktemp -d)
    trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
    # On this Xvfb only, and no accessibility bus to wait for.
    export SDL_VIDEODRIVER=x11 NO_AT_BRIDGE=1
    # The server answers before the program starts, so that a display that
    # is slow to take clients is waited for and one that never does is named
    # as such rather than as the program's failure.
    wait_until "an answer from the X server on $DISPLAY" x_server_answers
}
x_server_answers() { xdpyinfo >/dev/null 2>&1; }

# Writes the game's preferences file (the path given) with one player, Ann,
# who is the current player and plays in full screen or not (true or false).
write_one_player() {
    mkdir -p "$(dirname "$1")"
    cat >"$1" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<xmldict version="1.1">
	<key>UserProfiles</key>
	<dict>
		<key>0</key>
		<dict>
			<key>ID</key>
			<string>A1B2C3D4-0000-0000-0000-000000000001</string>
			<key>Name</key>
			<string>Ann</string>
			<key>FullScreen</key>
			<$2/>
		</dict>
	</dict>
	<key>CurrentProfile</key>
	<string>A1B2C3D4-0000-0000-0000-000000000001</string>
</xmldict>
EOF
}

# Writes a player's file that the game cannot read to the path given: the
# one player's (as write_one_player) with "&#0;" in the name.
write_damaged_player() {
    write_one_player "$1" "$2"
    sed -i 's|<string>Ann</string>|<string>Ann\&#0;</string>|' "$1"
    grep -qF 'Ann&#0;' "$1" || fail "the damaged name was not written"
}

# Waits for the box that tells the damaged file (see write_damaged_player),
# in the trace and on the screen, and for the game's window: `message_box`
# and `wid` are set. The pointer should stand where it is to stay before
# the game starts: under a manager whose focus follows the pointer (i3), a
# pointer moved onto the game's window hands it the focus for a moment.
box() { not_the_game_window $(windows_named Sortomatica); }
box_gone() { ! box; }
await_damaged_file_box() {
    wait_until "the box in the trace" traced "message box Your saved players could not be read."
    wait_until "the box on the screen" box
    message_box=$found
    wait_until "the game's window" find_game_window
    wid=$found
}

start_window_manager() {
    local name="${1:-openbox}"
    if ! command -v "$name" >/dev/null || ! command -v xprop >/dev/null; then
        echo "$name or xprop missing: test skipped"
        exit 77
    fi
    case "$name" in
    openbox) openbox --sm-disable >"$work/$name.log" 2>&1 & ;;
    fluxbox)
        # It keeps its settings in a home of its own, not the user's, and
        # leaves the background alone: else it runs a wallpaper script at
        # its start that decodes a large picture beside the test and, where
        # that fails, puts a message window over the middle of the screen.
        mkdir -p "$work/fluxbox-home/.fluxbox"
        echo "background: unset" >"$work/fluxbox-home/.fluxbox/overlay"
        HOME="$work/fluxbox-home" fluxbox >"$work/$name.log" 2>&1 &
        ;;
    i3)
        # A tiling manager, with a settings file of its own: else it would
        # start its first-run wizard, and a bar along the screen's edge.
        printf '%s\n' '# i3 config file (v4)' 'font pango:DejaVu Sans 8' >"$work/i3.config"
        i3 -c "$work/i3.config" >"$work/$name.log" 2>&1 &
        ;;
    *) fail "no window manager called $name" ;;
    esac
    wm=$!
    # Killed outright at the end: fluxbox can hang in its own handling of
    # SIGTERM and would outlive the test.
    trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; kill -9 "$wm" 2>/dev/null; rm -rf "$work"' EXIT
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
    wait_until "the window manager" wm_ready
    # openbox may lose a window that asks to be shown in the first moments
    # after it has claimed the screen (about one in seven, asked at once),
    # and SDL would wait for that window without end. The manager is let
    # take in a window of another program first (another one each few
    # seconds until it does), which is closed, and gone from the manager's
    # list, before the test goes on.
    command -v xmessage >/dev/null || fail "xmessage is missing"
    managing() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "0x"; }
    idle() { ! managing; }
    local probes=() looks=0
    # Another window every 30 looks (3 s), until the manager lists one.
    taken_in() {
        if [ $((looks++ % 30)) -eq 0 ]; then
            xmessage -name wm-probe "A window before the test's" 2>/dev/null &
            probes+=($!)
        fi
        managing
    }
    wait_until "a window of another program taken in by the window manager" taken_in
    kill "${probes[@]}" 2>/dev/null
    wait "${probes[@]}" 2>/dev/null
    wait_until "the window manager's list of windows empty again" idle
}

# What a test of the game's window does first, called with the test's
# arguments (the program, the Resources folder of the build): sets `bin` and
# `resources`, runs on an Xvfb of its own, makes the scratch folder, keeps
# the game's preferences in a folder of their own there (a first run unless
# the test writes some) and sets `trace`, the file for the program's trace.
game_test() {
    bin="$1"
    resources="$2"
    inside_xvfb "$@"
    make_work
    export XDG_CONFIG_HOME="$work/config"
    trace="$work/errors.log"
}

# Whether the trace has a line that starts with the words.
traced() { grep -q "^sortomatica trace: $1" "$trace"; }
# How many times the trace has named a screen that starts with the words.
screen_count() { grep -c "^sortomatica trace: screen $1" "$trace"; }
# Whether the trace has named the screen (more often than the count given).
screen_reached() { [ "$(screen_count "$1")" -gt "${2:-0}" ]; }
# Waits until the trace has named the screen (more often than the count given).
wait_for_screen() { wait_until "screen $1" screen_reached "$@"; }
# screen_looks_like FILE PICTURE [FRACTION [OPTION...]]: takes a picture of
# the screen into the file (with the options given, see shoot) and says
# whether it looks like the picture given (by the fraction, 8 % by default).
screen_looks_like() {
    shoot "$1" "${@:4}"
    looks_like "$1" "$2" "${3:-0.08}"
}

# Starts the program with its trace lines (SORTOMATICA_TRACE) in $trace, on
# the plant of the day given (SORTOMATICA_DAY), else on the main menu, and
# waits until its window is up and the trace names that screen; sets `pid`
# and `wid` (the window). Then the pointer is moved out of the way (the game
# draws its own where it last saw the mouse); the main menu is waited for on
# the screen too and its window given the focus. The trace file is emptied
# by the test before the start and the program appends to it: a look at it
# never finds an earlier run's lines, nor a file the program is still
# opening and emptying.
start_game() {
    local day="${1:-}"
    : >"$trace"
    SORTOMATICA_TRACE=1 SORTOMATICA_DAY="$day" "$bin" 2>>"$trace" &
    pid=$!
    wait_until "the game's window" find_game_window
    wid=$found
    if [ -n "$day" ]; then
        wait_until "the plant of day $day" traced "screen TheGameCoreObject"
        xdotool mousemove 799 599
    else
        wait_until "the main menu" traced "screen DialogHandler MainMenuDialog"
        xdotool mousemove 799 599
        wait_until "the main menu's picture" screen_looks_like "$work/menu.png" \
            "$resources/shared/menubackground.jpg"
        timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true
    fi
}

# settled FILE: takes a picture of the screen and says whether it is the same
# as the one in the file, which it then replaces: waited for after a first
# picture, the screen has settled (a cross-fade is over), its picture in
# the file.
settled() {
    shoot "$work/next.png"
    local d
    d=$(compare -metric AE "$work/next.png" "$1" null: 2>&1 | sed 's/[^0-9].*//')
    mv "$work/next.png" "$1"
    [ "$d" = 0 ]
}

# Moves the pointer to a point of the screen and waits until the X server
# has it there. (xdotool's own --sync can miss the arrival and wait on.)
pointer_to() {
    xdotool mousemove "$1" "$2"
    local limit=10
    try_until pointer_at "$1" "$2" || fail "the pointer did not reach $1 $2 of the screen"
}
pointer_at() {
    [ "$(xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1,\2/p')" = "$1,$2" ]
}

# A click on the game's window at a point of its 800 x 600, once the X
# server has the pointer there; afterwards the pointer goes out of the way
# again.
click_at() {
    local at
    at=$(xwininfo -id "$wid" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { print x + '"$1"' "," $NF + '"$2"' }')
    pointer_to "${at%,*}" "${at#*,}"
    xdotool click 1
    xdotool mousemove --window "$wid" 799 599
}

# new_endless_player NAME: "Play Endless Game" on the main menu with no
# player yet: the name entry, the name typed over the one it offers, and the
# world map, the new player saved in the preferences file by then.
new_endless_player() {
    click_at 240 290
    wait_for_screen "DialogHandler PlayerNameDialog"
    xdotool key --clearmodifiers --delay 20 $(printf 'BackSpace %.0s' $(seq 1 40))
    xdotool type --delay 50 "$1"
    xdotool key --clearmodifiers Return
    wait_for_screen "DialogHandler LocationMapDialog"
    grep -qF "<string>$1</string>" "$XDG_CONFIG_HOME/Pellworks/garbageGame.xml" 2>/dev/null ||
        fail "the preferences file does not hold the new player"
}

# type_console_code WINDOW CODE: on the plant in the game's window given,
# Backspace and the developer console's access code, as a player types them.
type_console_code() {
    xdotool mousemove 700 100
    xdotool windowfocus --sync "$1" 2>/dev/null
    xdotool key --window "$1" BackSpace
    xdotool type --window "$1" --delay 30 "$2"
}

# Ctrl+Q in the game's window, and the program's end with exit code 0.
quit_with_ctrl_q() {
    # Under a window manager the focus may come a moment later.
    timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+q
    wait_for_exit "the end of the program after Ctrl+Q"
    [ "$code" -eq 0 ] || fail "exit code $code after Ctrl+Q"
}

# Another program's window (xmessage, at the screen's top-left corner), which
# ends with the test; sets `neighbour` to it once it is on the screen.
start_neighbour() {
    command -v xmessage >/dev/null || fail "xmessage is missing"
    xmessage -name neighbour -geometry +0+0 "Another program" 2>/dev/null &
    neighbour_pid=$!
    trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; kill "$neighbour_pid" 2>/dev/null
        [ -n "${wm:-}" ] && kill -9 "$wm" 2>/dev/null; rm -rf "$work"' EXIT
    neighbour_window() {
        neighbour=$(xdotool search --onlyvisible --classname neighbour 2>/dev/null | head -n 1)
        [ -n "$neighbour" ]
    }
    wait_until "the other program's window" neighbour_window
}

# The game alone in $work/alone/bin with its modules beside it as the build
# has them (in lib/), no Resources, and a folder $work/path whose only
# program is a stand-in for xdg-open that notes each address in
# $work/opened.
game_alone() {
    mkdir -p "$work/alone/bin" "$work/path"
    cp "$1" "$work/alone/bin/sortomatica"
    cp -R "$(dirname "$1")/../lib" "$work/alone/lib"
    cat >"$work/path/xdg-open" <<END
#!/bin/sh
echo "\$1" >>"$work/opened"
END
    chmod +x "$work/path/xdg-open"
}

fail() {
    echo "$(basename "$script"): $*"
    # What the program said: the trace file of the run at hand, else the
    # usual file.
    local said="${trace:-}"
    [ -n "$said" ] && [ -f "$said" ] || said="${work:-}/errors.log"
    if [ -n "${work:-}" ] && [ -f "$said" ]; then
        echo "the program said:"
        sed 's/^/    /' "$said" | head -n 60
    fi
    keep_pictures
    exit 1
}

# With SMOKE_KEEP set, the test's pictures are copied there to look at.
keep_pictures() {
    if [ -n "${SMOKE_KEEP:-}" ] && [ -n "${work:-}" ]; then
        mkdir -p "$SMOKE_KEEP" && cp "$work"/*.png "$work"/*.ppm "$SMOKE_KEEP"/ 2>/dev/null
        echo "pictures kept in $SMOKE_KEEP"
    fi
}

now() { date +%s.%N; }
since() { awk -v a="$(now)" -v b="$1" 'BEGIN { print a - b }'; }
less_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# The shell's own clock in microseconds, read without starting a program:
# the waits below read it ten times a second, beside a program that needs
# the processor more.
clock_us() { clock=${EPOCHREALTIME/[.,]/}; }

# Waits a tenth of a second, also without starting a program: a read that
# times out on a pipe of the test's own that nothing writes to.
pause() {
    if [ -z "${pause_fd:-}" ]; then
        local fifo
        fifo=$(mktemp -u) && mkfifo "$fifo" && exec {pause_fd}<>"$fifo"
        rm -f "$fifo"
    fi
    read -rt 0.1 -u "$pause_fd" || true
}

# Tries the command until it succeeds (while the program runs): returns 1
# when the limit is up, 2 when the program ended first, so that the caller
# can say more than wait_until does.
try_until() {
    local deadline seconds=${limit%.*} fraction=000000
    # The limit in microseconds; it may have a fraction of a second.
    [[ $limit == *.* ]] && fraction=${limit#*.}000000
    clock_us
    deadline=$((clock + ${seconds:-0} * 1000000 + 10#${fraction:0:6}))
    while clock_us && [ "$clock" -lt "$deadline" ]; do
        "$@" && return 0
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
            # It may have brought what was waited for (its own end, say)
            # just before it ended: one last look.
            "$@" && return 0
            return 2
        fi
        pause
    done
    return 1
}

# Waits until the command succeeds (while the program runs); fails naming
# what did not come.
wait_until() {
    local what="$1"
    shift
    try_until "$@"
    case $? in
    0) ;;
    2) fail "the program ended while waiting for $what" ;;
    *) fail "no $what within $limit s" ;;
    esac
}

# The visible windows whose title is exactly the text: as xdotool reads
# titles, and as xwininfo does, which also reads a title given in UTF-8
# alone (_NET_WM_NAME, as SDL's own message box gives its title).
windows_named() {
    {
        xdotool search --onlyvisible --name "^$1\$" 2>/dev/null
        local w
        for w in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\": (" |
            grep -o '^ *0x[0-9a-f]*'); do
            xwininfo -id "$w" 2>/dev/null | grep -q IsViewable && echo $((w))
        done
    } | awk '!seen[$0]++'
}
# Sets `found` to the first visible window titled so.
find_window() {
    found=$(windows_named "$1" | head -n 1)
    [ -n "$found" ]
}

# Sets `found` to the game's own visible window (of class sortomatica).
find_game_window() {
    found=$(xdotool search --onlyvisible --classname sortomatica 2>/dev/null | head -n 1)
    [ -n "$found" ]
}

# The window right below the root that holds the window given (a window
# manager's frame around it), in `top`.
top_level_of() {
    top=$1
    local tree
    while tree=$(xwininfo -id "$top" -tree 2>/dev/null); do
        grep -q "Parent window id: 0x[0-9a-f]* (the root window)" <<<"$tree" && return 0
        top=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
        [ -n "$top" ] || return 1
    done
    return 1
}
# Whether the keyboard's focus is on the window given or inside its frame.
focus_within() {
    local focus focus_top
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
    [ "$focus" = "$1" ] && return 0
    top_level_of "$focus" && focus_top=$((top)) && top_level_of "$1" && [ "$focus_top" = $((top)) ]
}

# A window's place and size as shell variables X, Y, WIDTH, HEIGHT.
window_geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

# Whether a window is the game's main window: all of the game's windows are
# of the class "sortomatica", and the toolkit's (the console, the dialogs,
# the report sender) name a client leader, which SDL's window does not.
# (Its title and size say nothing: it is titled like the console, and its
# size may change.) Until the toolkit starts, no window of the display may
# carry a client leader at all, and xprop says the property's name is unknown.
is_game_window() {
    xprop -id "$1" WM_CLASS 2>/dev/null | grep -q '= "sortomatica", "sortomatica"$' &&
        xprop -id "$1" WM_CLIENT_LEADER 2>/dev/null | grep -Eq "not found|no such atom"
}

# Sets `found` to the first of the windows given that is not the game's main
# window.
not_the_game_window() {
    local w
    for w in "$@"; do
        # A window may be gone between the search and this look at it.
        xwininfo -id "$w" >/dev/null 2>&1 || continue
        if ! is_game_window "$w"; then
            found=$w
            return 0
        fi
    done
    return 1
}

# Sets `found` to a visible window of the program's own that is not the
# game's window: a message box, say.
program_box() {
    not_the_game_window $(xdotool search --onlyvisible --classname sortomatica 2>/dev/null)
}

# shoot FILE [OPTION...]: a picture of the screen into the file, the options
# given to import (-depth 8 for a quick uncompressed .ppm, say).
shoot() { import -window root "${@:2}" "$1" 2>/dev/null; }
# crop PICTURE WxH+X+Y OUT: the rectangle of the picture as a picture of its own.
crop() { convert "$1" -crop "$2" +repage "$3"; }
# The share of dark pixels (text, lines) in a rectangle of a picture.
dark_share() {
    convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -negate \
        -format '%[fx:mean]' info:
}

# How far one picture is from another (mean difference, 0 to 1), and whether
# it lies under the given fraction (8 % by default).
difference() { compare -metric MAE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'; }
looks_like() {
    local d
    d=$(difference "$1" "$2")
    [ -n "$d" ] && less_than "$d" "${3:-0.08}"
}

# fonts_without FILE CODE...: writes a fontconfig setup to FILE with every
# installed font but those that have any of the characters given (code
# points in hex): where the program draws those characters then, the boxes
# of missing glyphs stand.
fonts_without() {
    local conf="$1" code
    shift
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">'
        echo '<fontconfig>'
        echo '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
        echo '  <selectfont><rejectfont>'
        for code in "$@"; do
            echo "    <pattern><patelt name=\"charset\"><charset><int>0x$code</int></charset></patelt></pattern>"
        done
        echo '  </rejectfont></selectfont>'
        echo '</fontconfig>'
    } >"$conf"
}

# Waits for the program to end (naming what was awaited when it does not)
# and sets `code` to its exit code.
wait_for_exit() {
    program_ended() { ! kill -0 "$pid" 2>/dev/null; }
    wait_until "$1" program_ended
    wait "$pid"
    code=$?
    pid=""
}

# The mean difference of a rectangle WxH+X+Y of a picture from the same
# rectangle with the given pictures laid over it, each at its own place
# ("file:x:y", drawn in the order given): small where the picture already
# shows them there, large where the floor or something else is.
overlay_difference() {
    local shot="$1" rect="$2" layers=() spec file at
    shift 2
    for spec in "$@"; do
        file=${spec%%:*}
        at=${spec#*:}
        layers+=("$file" -geometry "+${at%%:*}+${at#*:}" -composite)
    done
    convert "$shot" "${layers[@]}" -crop "$rect" +repage "$work/overlaid.png"
    convert "$shot" -crop "$rect" +repage "$work/cropped.png"
    compare -metric MAE "$work/cropped.png" "$work/overlaid.png" null: 2>&1 |
        sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'
}
# Whether the picture shows the pictures there (difference under 3 %).
shows() {
    local d
    d=$(overlay_difference "$@")
    [ -n "$d" ] && less_than "$d" 0.03
}
