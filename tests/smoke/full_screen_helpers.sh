# What the tests of full screen share, sourced after desktop_helpers.sh: the
# game's window `wid` on a screen of `xvfb_screen` (WxH), where its content
# stands and what the player sees of it, clicks on its frame wherever it is
# shown, and the main menu and the settings as the player sees them.

# What a test of full screen does first, called with its arguments: the
# program, the Resources folder, a program of the test's own, the window
# manager (openbox, fluxbox, or bare for none) and the screen (WxH). Sets
# `manager`, `xvfb_screen`, `screen_width` and `screen_height`, runs the
# test on an Xvfb of that size (see game_test) and starts the manager.
full_screen_test_start() {
    manager="$4"
    xvfb_screen="$5"
    screen_width=${xvfb_screen%x*}
    screen_height=${xvfb_screen#*x}
    game_test "$@"
    touch "$trace"
    [ "$manager" = bare ] || start_window_manager "$manager"
}

# Starts the program with its trace (the file emptied first), in `pid`. On a
# full disk (full-disk given), the program may write no more than a kilobyte
# into any file (a file size limit, its signal ignored, stands for a full
# disk); its standard error reaches the trace through a pipe, which no such
# limit holds back.
start_traced() {
    : >"$trace"
    if [ "${1:-}" = full-disk ]; then
        (
            trap '' XFSZ
            ulimit -S -f 1
            SORTOMATICA_TRACE=1 exec "$bin"
        ) 2> >(cat >>"$trace") &
    else
        SORTOMATICA_TRACE=1 "$bin" 2>>"$trace" &
    fi
    pid=$!
}
# Starts the program with its trace, up to its main menu and its window, in
# `wid`; the pointer goes to the screen's bottom-right corner. (full-disk:
# see start_traced.)
start_to_menu() {
    start_traced "$@"
    wait_until "the main menu in the trace" screen_reached "DialogHandler MainMenuDialog"
    wait_until "a window of class sortomatica" find_game_window
    wid=$found
    xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
}

# Where the window's content stands on the screen and its size, as
# "x,y WxH".
content() {
    xwininfo -id "$wid" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print x "," y " " w "x" h }'
}
full_screen() { [ "$(content)" = "0,0 ${xvfb_screen}" ]; }

# What the player sees of the game as an 800 x 600 picture: in full screen
# the frame's part of the screen (as large as the screen holds it with its
# shape kept, in the middle, black bars on the rest), the window's content
# otherwise, scaled where it is not 800 x 600 (ImageMagick's scaling against
# the game's: a little blur).
seen() {
    local at size sw=${xvfb_screen%x*} sh=${xvfb_screen#*x} fw fh
    shoot "$work/screen.png"
    read -r at size <<<"$(content)"
    if [ "$at" = "0,0" ] && [ "$size" = "$xvfb_screen" ]; then
        fw=$((sw * 3 > sh * 4 ? sh * 4 / 3 : sw))
        fh=$((sw * 3 > sh * 4 ? sh : sw * 3 / 4))
        convert "$work/screen.png" -crop "${fw}x${fh}+$(((sw - fw) / 2))+$(((sh - fh) / 2))" \
            +repage -resize 800x600! "$1"
    else
        convert "$work/screen.png" -crop "$size+${at%,*}+${at#*,}" +repage -resize 800x600! "$1"
    fi
}
menu_seen() {
    seen "$work/menu.png"
    looks_like "$work/menu.png" "$resources/shared/menubackground.jpg" 0.08
}
# The settings' frame, drawn over the menu's background.
settings_seen() {
    [ -f "$work/frame-inside.png" ] ||
        crop "$resources/shared/dialogLarge.png" 600x60+25+330 "$work/frame-inside.png"
    seen "$work/settings.png"
    crop "$work/settings.png" 600x60+100+410 "$work/settings-inside.png"
    looks_like "$work/settings-inside.png" "$work/frame-inside.png" 0.08
}

# A point of the 800 x 600 frame where the player sees it. Not click_at: the
# frame may be scaled, and the pointer stays where it clicked.
click_frame() {
    local at size width height
    read -r at size <<<"$(content)"
    width=${size%x*}
    height=${size#*x}
    local x=$((${at%,*} + $1 * width / 800)) y=$((${at#*,} + $2 * height / 600))
    pointer_to "$x" "$y"
    xdotool click 1
}

# The settings, "Play Game In Full Screen" with its box at (96, 227) of the
# frame, ticked or not: nearer the one picture of the box than the other.
box_shows() {
    local on off
    settings_seen || return 1
    on=$(overlay_difference "$work/settings.png" 40x40+96+227 \
        "$resources/shared/interface_checkbox_on.png:96:227")
    off=$(overlay_difference "$work/settings.png" 40x40+96+227 \
        "$resources/shared/interface_checkbox_off.png:96:227")
    if [ "$1" = ticked ]; then less_than "$on" "$off"; else less_than "$off" "$on"; fi
}

# The full-screen setting saved in the preferences file `prefs`: true or false.
saved_setting() {
    tr -d ' \t\n' <"$prefs" | sed -n 's|.*<key>FullScreen</key><\([a-z]*\)/>.*|\1|p'
}
# Whether the manager holds the window in full screen: true or false.
held() {
    if xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; then
        echo true
    else
        echo false
    fi
}
# The window manager's outermost frame around the window: where it stands,
# as "x,y".
frame_at() {
    top_level_of "$wid" || return 1
    xwininfo -id "$top" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } END { print x "," y }'
}
# The manager holds the window in full screen and it covers the screen, and
# whether that has held at ten looks in a row (see agree_steadily).
full_screen_held() { [ "$(held)" = true ] && full_screen; }
held_looks=0
held_steadily() {
    if full_screen_held; then held_looks=$((held_looks + 1)); else held_looks=0; fi
    [ "$held_looks" -ge 10 ]
}
# The window and its frame settled in a window: the window stays still for
# a tenth of a second.
settled_window() {
    local before
    before=$(content)
    pause
    ! full_screen && [ "$(content)" = "$before" ]
}

# The window as the state given (true: full screen) has it: covering the
# screen, or where it stood in a window at the start (`windowed_at`).
shows_state() { if [ "$1" = true ]; then full_screen; else [ "$(content)" = "$windowed_at" ]; fi; }
# The manager, the window and the saved setting agree on the state given.
agree() { [ "$(held)" = "$1" ] && shows_state "$1" && [ "$(saved_setting)" = "$1" ]; }
# Whether they have agreed on the state given at ten looks in a row (a
# second or more, looked at by try_until): the game has settled there.
agreed_looks=0
agree_steadily() {
    if agree "$1"; then agreed_looks=$((agreed_looks + 1)); else agreed_looks=0; fi
    [ "$agreed_looks" -ge 10 ]
}
# wait_agreeing STATE WHEN: waits until they agree on the state for good,
# and fails saying what each holds when they do not.
wait_agreeing() {
    agreed_looks=0
    try_until agree_steadily "$1" && return 0
    local now_held
    now_held=$(held)
    if agree "$now_held"; then
        fail "$2: the game settled with the manager's full screen $now_held, but the player asked" \
            "for $1: the game's own requests undid the player's"
    fi
    fail "$2: the manager's full screen $now_held, the window's content at $(content)$(outside)," \
        "the setting saved $(saved_setting); $1 for all three awaited"
}

# press_fast [COUNT [SECONDS]]: presses of the manager's full-screen key, 21
# (or as many as given) in a row 50 ms (or the seconds given) apart.
press_fast() {
    local i
    [ -n "${pause_fd:-}" ] || pause
    for i in $(seq "${1:-21}"); do
        [ "$i" -eq 1 ] || read -rt "${2:-0.05}" -u "$pause_fd" || true
        wmctrl -i -r "$wid" -b toggle,fullscreen || fail "the manager's key could not be pressed"
    done
}

# The window with the manager's frame around it (its content widened by
# _NET_FRAME_EXTENTS), as "x y w h".
outer_box() {
    local at size extents left=0 right=0 upper=0 lower=0
    read -r at size <<<"$(content)"
    extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
    [ -z "$extents" ] || read -r left right upper lower <<<"$extents"
    echo "$((${at%,*} - left)) $((${at#*,} - upper)) $((${size%x*} + left + right))" \
        "$((${size#*x} + upper + lower))"
}
# The desktop's work area (the screen less its panels) as "x y w h": the
# manager's, else the whole screen.
work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | tr -d , | cut -d' ' -f1-4)
    echo "${area:-0 0 $screen_width $screen_height}"
}
# Whether the window, its frame and all, lies wholly inside the work area.
inside_work_area() {
    local x y w h ax ay aw ah
    read -r x y w h <<<"$(outer_box)"
    read -r ax ay aw ah <<<"$(work_area)"
    [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] &&
        [ $((y + h)) -le $((ay + ah)) ]
}
# Says where the window with its frame lies beyond the work area, if it does.
outside() {
    full_screen || inside_work_area ||
        echo " (with its frame $(outer_box | tr ' ' ,), beyond the work area $(work_area | tr ' ' ,))"
}

# The manager's key is pressed with wmctrl: without it the test is skipped.
needs_wmctrl() {
    command -v wmctrl >/dev/null || {
        echo "wmctrl missing: test skipped"
        exit 77
    }
}

# A player who plays in a window (the file `prefs`), started to the main
# menu with the window settled: its content's place in `windowed_at`.
windowed_player_at_menu() {
    prefs="$XDG_CONFIG_HOME/Pellworks/garbageGame.xml"
    write_one_player "$prefs" false
    start_to_menu
    wait_until "the main menu in a window" menu_seen
    wait_until "the window settled" settled_window
    windowed_at=$(content)
}

# A new player's game that opens with a message box: the player's file (one
# who played in a window) is damaged, so the game starts afresh and says so.
# Started with its trace, the pointer in the screen's bottom-right corner
# from the start, up to the box on the screen, in `message_box`, and the
# game's window, in `wid` (see await_damaged_file_box).
start_with_box() {
    prefs="$XDG_CONFIG_HOME/Pellworks/garbageGame.xml"
    write_damaged_player "$prefs" false
    xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
    start_traced
    await_damaged_file_box
}

# wait_still WHAT COMMAND...: waits until what the command prints (the
# window's place and the manager's state, say) is the same at ten looks in
# a row, a second or more; WHAT names it when it does not settle.
wait_still() {
    local what="$1"
    shift
    still_looks=0
    still_before=""
    wait_until "$what" still "$@"
}
still() {
    local now
    now=$("$@") || return 1
    if [ "$now" = "$still_before" ]; then
        still_looks=$((still_looks + 1))
    else
        still_looks=0
    fi
    still_before=$now
    [ "$still_looks" -ge 10 ]
}
