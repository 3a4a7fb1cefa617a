#!/usr/bin/env bash
# Every module the game's program loads links on its own: a bare program
# linked against it by the compiler given finds every symbol the module uses
# in the module or in the libraries it names itself (the linker refuses a
# library with symbols left over); it shows only its entry point; and the
# program shows none of its own functions to it (only the C and C++
# runtimes' symbols and main are in its dynamic table). Each module is also
# put in front of the program with every symbol bound at once, so that a
# module that cannot load stops the program before it prints its version.
#
#   modules_resolve_test.sh <program> <C++ compiler> <module file>...
set -u
program="$1"
compiler="$2"
shift 2
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

problem() {
    echo "modules: $*"
    failures=$((failures + 1))
}

# The program's own names in its dynamic symbol table: everything but the
# runtimes' (the C++ library's, a template's after its return type; the
# compiler's and the C library's, whose names start with "_" or carry a
# version), operator new and delete, and main.
nm -D --defined-only "$program" | awk '{ print $3 }' | c++filt |
    grep -Ev '^(([^ (]+ )?(std|__gnu_cxx)::|_|operator (new|delete)|main$)|@' >"$work/own"
if [ -s "$work/own" ]; then
    problem "$(basename "$program") shows $(wc -l <"$work/own") names of its own, first:"
    head -n 5 "$work/own" | sed 's/^/    /'
fi

echo 'int main() { return 0; }' >"$work/bare.cpp"
for module in "$@"; do
    name=$(basename "$module")
    if [ ! -f "$module" ]; then
        problem "no $module"
        continue
    fi
    nm -D --defined-only "$module" | awk '{ print $3 }' |
        grep -Ev '^(_init|_fini|_edata|_end|__bss_start)$' >"$work/shown"
    if [ "$(wc -l <"$work/shown")" != 1 ] || ! grep -Eqx 'sortomatica_[a-z]+_module' "$work/shown"; then
        problem "$name shows $(wc -l <"$work/shown") names, not only its entry point; first:"
        head -n 3 "$work/shown" | c++filt | sed 's/^/    /'
    fi
    if ! "$compiler" "$work/bare.cpp" -o "$work/bare" -Wl,--no-as-needed "$module" \
        -Wl,--no-allow-shlib-undefined >"$work/link.log" 2>&1; then
        problem "$name does not link on its own:"
        grep -i "undefined" "$work/link.log" | head -n 5 | sed 's/^/    /'
    fi
    # The module comes before the sanitizers' runtime in a sanitized build:
    # they are told not to mind.
    if ! said=$(LD_BIND_NOW=1 LD_PRELOAD="$module" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$program" --version 2>&1); then
        problem "$name does not load in front of $program:"
        echo "$said" | sed 's/^/    /' | tail -n 5
    fi
done
if [ "$failures" -eq 0 ]; then
    echo "modules: all $# link on their own and show only their entry points;" \
        "$(basename "$program") shows none of its own functions"
fi
[ "$failures" -eq 0 ]
