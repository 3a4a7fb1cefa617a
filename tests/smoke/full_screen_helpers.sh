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

# Starts the program with its trace, up to its main menu and its window, in
# `wid`; the pointer goes to the screen's bottom-right corner.
start_to_menu() {
    : >"$trace"
    SORTOMATICA_TRACE=1 "$bin" 2>>"$trace" &
    pid=$!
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
