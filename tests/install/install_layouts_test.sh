#!/usr/bin/env bash
# The built tree installed as a packager installs it, without building
# anything: `cmake --install` into a scratch prefix in the default layout
# (program in bin/, data in share/sortomatica) and, as the games_layout
# component, in the Debian games layout (program in games/, data in
# share/games/sortomatica). Each installed program is started headless from a
# folder that has nothing to do with it and must reach the main menu; its
# modules are installed where it finds them (a plant day, which draws
# system-font text, loads one); the desktop's files are where desktops look
# for them; SORTOMATICA_RESOURCES points a program at a Resources folder
# elsewhere, and a missing one is named on standard error and not replaced by
# another. A module that is missing is said once, and the game plays on.
#
#   install_layouts_test.sh <build folder> <the game's desktop id> <C++ compiler>
set -u
build="$1"
id="$2"
compiler="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" TMPDIR="$work/tmp"
mkdir -p "$work/somewhere" "$TMPDIR"
failures=0

problem() {
    echo "install: $*"
    failures=$((failures + 1))
}

# Runs a program headless from the scratch folder "somewhere" for 400 frames
# of the virtual clock, its standard error in $work/errors; sets `code`.
#   run <program> [VARIABLE=value...]
run() {
    local program="$1"
    shift
    (cd "$work/somewhere" && env "$@" SORTOMATICA_TRACE=1 timeout 300 "$program" \
        --headless --ticks 400) >/dev/null 2>"$work/errors"
    code=$?
}

# The program reaches the main menu and ends with 0.
#   reaches_menu <what> <program> [VARIABLE=value...]
reaches_menu() {
    local what="$1"
    shift
    run "$@"
    if [ "$code" -ne 0 ] ||
        ! grep -qx "sortomatica trace: screen DialogHandler MainMenuDialog" "$work/errors"; then
        problem "$what: no main menu (exit code $code); standard error:"
        sed 's/^/    /' "$work/errors" | tail -n 20
    fi
}

# The game's modules under a prefix: each there, each linking on its own and
# loading in front of the installed program, which loads them: a plant day
# reached with nothing said about a module.
#   modules_in <prefix> <program>
modules_in() {
    local module found=()
    for module in toolkit fonts http sound; do
        local file
        file=$(find "$1" -path "*/sortomatica/$module.so" | head -n 1)
        if [ -z "$file" ]; then
            problem "no module $module.so under $1"
        else
            found+=("$file")
        fi
    done
    if [ "${#found[@]}" -gt 0 ] &&
        ! bash "$(dirname "$0")/modules_resolve_test.sh" "$2" "$compiler" "${found[@]}" \
            >"$work/resolve.log"; then
        problem "the modules under $1:"
        sed 's/^/    /' "$work/resolve.log"
    fi
    run "$2" SORTOMATICA_DAY=1-1
    if [ "$code" -ne 0 ] || ! grep -qx "sortomatica trace: screen TheGameCoreObject" "$work/errors" ||
        grep -q "cannot load" "$work/errors"; then
        problem "$2: no plant day with its modules (exit code $code); standard error:"
        sed 's/^/    /' "$work/errors" | tail -n 20
    fi
}

# The program finds no resources: exit code 1, the folders it tried named.
#   misses_resources <what> <folders tried> <program> [VARIABLE=value...]
misses_resources() {
    local what="$1" tried="$2"
    shift 2
    run "$@"
    if [ "$code" -ne 1 ]; then
        problem "$what: exit code $code, not 1"
    fi
    if ! grep -qxF "Sortomatica looked for its resources in: $tried" "$work/errors"; then
        problem "$what: standard error does not name the folders tried ($tried):"
        sed 's/^/    /' "$work/errors" | tail -n 20
    fi
}

# The width and height a PNG file's header declares.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}

# Everything a desktop needs, under a prefix's share/.
desktop_files_in() {
    local share="$1/share" size
    for size in 48 64 128 256; do
        local icon="$share/icons/hicolor/${size}x${size}/apps/$id.png"
        if [ ! -f "$icon" ]; then
            problem "no $icon"
        elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
            problem "$icon is $(png_size "$icon") pixels"
        fi
    done
    for file in "icons/hicolor/scalable/apps/$id.svg" "applications/$id.desktop" \
        "metainfo/$id.metainfo.xml" man/man6/sortomatica.6; do
        [ -f "$share/$file" ] || problem "no $share/$file"
    done
    # The metainfo and the desktop entry it names, as software centres read
    # them from an installed tree.
    if command -v appstreamcli >/dev/null &&
        ! appstreamcli validate-tree --no-net "$1" >"$work/validate.log" 2>&1; then
        problem "appstreamcli validate-tree $1 failed:"
        sed 's/^/    /' "$work/validate.log"
    fi
}

# The default layout, under a prefix chosen at install time.
usr="$work/usr"
if ! cmake --install "$build" --prefix "$usr" >"$work/install.log" 2>&1; then
    problem "cmake --install into $usr failed:"
    sed 's/^/    /' "$work/install.log"
fi
[ -x "$usr/bin/sortomatica" ] || problem "no program in $usr/bin"
[ -d "$usr/share/sortomatica/Resources/shared" ] || problem "no Resources in $usr/share/sortomatica"
[ -e "$usr/games" ] && problem "the games layout was installed with the default one"
desktop_files_in "$usr"
reaches_menu "the default layout" "$usr/bin/sortomatica"
modules_in "$usr" "$usr/bin/sortomatica"

# The games layout: the same rules for other folders.
games="$work/games"
if ! cmake --install "$build" --component games_layout --prefix "$games" \
    >"$work/install.log" 2>&1; then
    problem "cmake --install of the games layout into $games failed:"
    sed 's/^/    /' "$work/install.log"
fi
[ -x "$games/games/sortomatica" ] || problem "no program in $games/games"
[ -d "$games/share/games/sortomatica/Resources/shared" ] ||
    problem "no Resources in $games/share/games/sortomatica"
[ -e "$games/bin" ] && problem "the games layout has a bin/ folder"
desktop_files_in "$games"
reaches_menu "the games layout" "$games/games/sortomatica"
modules_in "$games" "$games/games/sortomatica"

# The font module gone: said once on standard error, the plant day played all
# the same.
rm "$(find "$usr" -path '*/sortomatica/fonts.so')"
run "$usr/bin/sortomatica" SORTOMATICA_DAY=1-1
if [ "$code" -ne 0 ] || ! grep -qx "sortomatica trace: screen TheGameCoreObject" "$work/errors" ||
    [ "$(grep -c "^Sortomatica cannot load .*/fonts.so: " "$work/errors")" -ne 1 ]; then
    problem "without fonts.so: no plant day, or not one line about it (exit code $code):"
    sed 's/^/    /' "$work/errors" | tail -n 20
fi

# The default layout's Resources moved away: missing where the program looks,
# found where SORTOMATICA_RESOURCES says, also as a path from the working
# folder.
mkdir -p "$work/moved"
mv "$usr/share/sortomatica/Resources" "$work/moved/Data"
misses_resources "Resources moved away" "$usr/Resources, $usr/share/sortomatica/Resources" \
    "$usr/bin/sortomatica"
reaches_menu "SORTOMATICA_RESOURCES" "$usr/bin/sortomatica" SORTOMATICA_RESOURCES="$work/moved/Data"
reaches_menu "SORTOMATICA_RESOURCES from the working folder" "$usr/bin/sortomatica" \
    SORTOMATICA_RESOURCES=../moved/Data

# The build's own program, its Resources beside it, told to take a folder
# that is not there: it says so and takes no other.
misses_resources "a missing SORTOMATICA_RESOURCES" "$work/nowhere (SORTOMATICA_RESOURCES)" \
    "$build/bin/sortomatica" SORTOMATICA_RESOURCES="$work/nowhere"

if [ "$failures" -eq 0 ]; then
    echo "install: default and games layouts reach the main menu and load their modules;" \
        "SORTOMATICA_RESOURCES is followed"
fi
[ "$failures" -eq 0 ]
