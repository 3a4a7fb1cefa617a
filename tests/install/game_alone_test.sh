#!/usr/bin/env bash
# `cmake --build B --target sortomatica` then `cmake --install B`: the
# install must find everything it installs from the build tree, so building
# the game's target alone must build all of it. Read from the build's own
# graph, without building: every file the default install takes from the
# build tree (and every file of a folder it takes) is the game's program,
# something its link writes, or something the target needs before it is
# built (ninja's inputs of the target, to the bottom).
#
#   game_alone_test.sh <build folder> <the game's target>
set -u
build=$(cd "$1" && pwd)
target="$2"
if ! [ -f "$build/build.ninja" ] || ! command -v ninja >/dev/null; then
    echo "not a Ninja build: test skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Everything the target builds on its way (ninja's graph of it, order-only
# steps included), and the rule of the step that makes the program itself,
# which may write further files beside it.
ninja -C "$build" -t graph "$target" | sed -n 's/.*\[label="\([^"]*\)".*/\1/p' | sort -u >"$work/built"
rule_of() { ninja -C "$build" -t query "$1" 2>/dev/null | sed -n 's/^  input: //p' | head -n 1; }
program=$(ninja -C "$build" -t query "$target" | sed -n '/^  input: phony$/{n; s/^ *//p; q}')
program_rule=$(rule_of "$program")
[ -n "$program_rule" ] || { echo "no program behind the target $target"; exit 1; }

# The files the default install takes from the build tree: the files named
# in its scripts, and the files now in the folders named there.
find "$build" -name cmake_install.cmake -exec cat {} + >"$work/rules"
taken=0
missing=()
while read -r path; do
    case "$path" in
    "$build"/*) ;;
    *) continue ;;
    esac
    if [ -d "$path" ]; then
        files=$(cd "$build" && find "${path#"$build"/}" -type f)
    else
        files=${path#"$build"/}
    fi
    for file in $files; do
        taken=$((taken + 1))
        grep -qxF "$file" "$work/built" || [ "$(rule_of "$file")" = "$program_rule" ] ||
            missing+=("$file")
    done
done < <(awk '/^if\(CMAKE_INSTALL_COMPONENT STREQUAL "games_layout"/ { skip = 1 }
    /^endif\(\)/ { skip = 0 } !skip' "$work/rules" |
    grep -o 'FILES "[^)]*' | grep -o '"/[^"]*"' | tr -d '"')

if [ "$taken" -lt 10 ]; then
    echo "only $taken files of the build tree found in the install rules"
    exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "installed, but not built by --target $target alone:"
    printf '    %s\n' "${missing[@]}" | head -n 40
    exit 1
fi
echo "game alone: all $taken files the install takes from the build tree are built with $target"
