#!/usr/bin/env bash
# Every module the game's program loads finds everything it calls in the
# program or in the libraries it names itself: each module is put in front
# of the program with every symbol bound at once, so that a function the
# program lacks stops it before it prints its version.
#
#   modules_resolve_test.sh <program> <module file>...
set -u
program="$1"
shift
failures=0
for module in "$@"; do
    if [ ! -f "$module" ]; then
        echo "modules: no $module"
        failures=$((failures + 1))
        continue
    fi
    # The module comes before the sanitizers' runtime in a sanitized build:
    # they are told not to mind.
    if ! said=$(LD_BIND_NOW=1 LD_PRELOAD="$module" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$program" --version 2>&1); then
        echo "modules: $(basename "$module") does not resolve against $program:"
        echo "$said" | sed 's/^/    /' | tail -n 5
        failures=$((failures + 1))
    fi
done
if [ "$failures" -eq 0 ]; then
    echo "modules: all $# resolve against $(basename "$program")"
fi
[ "$failures" -eq 0 ]
