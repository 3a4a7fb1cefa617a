#!/usr/bin/env bash
# The real program in a real window under Xvfb with openbox, where OpenGL
# could only draw on the processor: it presents into the window's own surface
# and loads nothing of OpenGL to find that out. On the main menu and on a
# plant day its memory map holds no LLVM, no OpenGL library (libGL, libGLX,
# libEGL, libOpenGL) and no DRI driver, and the screen shows its frames.
# Nor does it hold the libraries the game loads only when it needs them and
# these screens do not: the toolkit's (GTK) and the HTTP library's (libcurl)
# on both, the system fonts' (Pango) on the main menu, which greets a player
# of the preferences by a Latin name.
#
#   lean_start_test.sh <program> <Resources folder of the build>
set -u
script="$0"
. "$(dirname "$0")/desktop_helpers.sh"
game_test "$@"
start_window_manager

# The libraries of OpenGL and LLVM the running program has mapped.
graphics_libraries() {
    grep -o -E '[^/ ]*(LLVM|libGL|libGLX|libEGL|libOpenGL|swrast|_dri)[^/ ]*\.so[^ ]*' \
        "/proc/$pid/maps" | sort -u | tr '\n' ' '
}
expect_no_graphics_libraries() {
    local mapped
    mapped=$(graphics_libraries)
    [ -z "$mapped" ] || fail "on $1 the program has mapped: $mapped"
}
# Fails when the running program has mapped a library whose file name
# matches the pattern; the second argument says where it is.
expect_unloaded() {
    local mapped
    mapped=$(grep -o -E "[^/ ]*($1)[^/ ]*\.so[^ ]*" "/proc/$pid/maps" | sort -u | tr '\n' ' ')
    [ -z "$mapped" ] || fail "on $2 the program has loaded: $mapped"
}

mkdir -p "$XDG_CONFIG_HOME/Pellworks"
cat >"$XDG_CONFIG_HOME/Pellworks/garbageGame.xml" <<EOF
<?xml version="1.0"?>
<xmldict version="1.1"><key>UserProfiles</key><dict><key>0</key><dict><key>ID</key><string>0A1B2C3D-0000-4000-8000-000000000000</string><key>Name</key><string>Zoë Ann</string><key>fullScreen</key><true/></dict></dict><key>CurrentProfile</key><string>0A1B2C3D-0000-4000-8000-000000000000</string></xmldict>
EOF

for day in "" 1-1; do
    start_game "$day"
    if [ -z "$day" ]; then
        where="the main menu"
    else
        where="the plant of day $day"
        # The chute at the bottom left is on the screen: frames arrive.
        chute_shown() {
            shoot "$work/plant.png"
            shows "$work/plant.png" 192x63+0+537 "$resources/HI/wasteChute.jpg:0:537"
        }
        wait_until "the plant's chute on the screen" chute_shown
    fi
    expect_no_graphics_libraries "$where"
    expect_unloaded 'libgtk-3|libgdk-3|libcurl|/toolkit|/http' "$where"
    if [ -z "$day" ]; then
        expect_unloaded 'libpango|libcairo|/fonts' "$where"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=""
done
keep_pictures
echo "$(basename "$script"): the main menu and a plant day without OpenGL, LLVM, GTK or libcurl in memory"
