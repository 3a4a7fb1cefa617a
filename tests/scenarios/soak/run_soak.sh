#!/usr/bin/env bash
# The soak, twice at the same time: the sanitizer build's program (no
# finding, no leak) and the Release build's, which also holds the resident
# memory after the 50th day to within 5 MB of that after the 5th. Each line
# is marked with its build; the run fails when either does.
#
#   run_soak.sh <sanitizer build folder> <Release build folder>
set -u
sanitized=$1
release=$2
here=$(cd "$(dirname "$0")" && pwd)
suppressions=$here/../../lsan.supp
started=$(date +%s)

export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS=suppressions=$suppressions:print_suppressions=0
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {
    local mark=$1
    shift
    "$@" 2>&1 | sed -u "s/^/[$mark] /"
    return "${PIPESTATUS[0]}"
}

run sanitizers "$sanitized/tests/soak_program" "$sanitized/bin/sortomatica" &
sanitizers=$!
run release "$release/tests/soak_program" "$release/bin/sortomatica" --memory-limit-mb 5 &
optimised=$!
wait "$sanitizers"
sanitizers_code=$?
wait "$optimised"
release_code=$?

echo "soak: $(( ($(date +%s) - started) / 60 )) min $(( ($(date +%s) - started) % 60 )) s;" \
    "sanitizer build exit code $sanitizers_code, Release build exit code $release_code"
[ "$sanitizers_code" -eq 0 ] && [ "$release_code" -eq 0 ]
