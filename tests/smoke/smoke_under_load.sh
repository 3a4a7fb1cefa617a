#!/usr/bin/env bash
# The smoke test on a loaded machine: three busy processes per core run
# beside it (each ends by itself after LOAD_SECONDS, 900 by default, and all
# are stopped when this script ends), while the smoke test runs RUNS times
# (5 by default). Passes only when every run passes.
#
#   smoke_under_load.sh <program> <Resources folder of the build> <start_pictures>
set -u
bin="$1"
resources="$2"
watch="$3"
runs=${RUNS:-5}
here=$(cd "$(dirname "$0")" && pwd)

cores=$(nproc)
count=$((3 * cores))
load=()
for _ in $(seq 1 "$count"); do
    timeout "${LOAD_SECONDS:-900}" sh -c 'while :; do :; done' &
    load+=($!)
done
trap 'kill "${load[@]}" 2>/dev/null' EXIT
echo "smoke under load: $count busy processes on $cores cores"

passed=0
for run in $(seq 1 "$runs"); do
    if bash "$here/smoke_test.sh" "$bin" "$resources" "$watch"; then
        passed=$((passed + 1))
    else
        code=$?
        [ "$code" -eq 77 ] && exit 77
        echo "smoke under load: run $run failed"
    fi
    echo "smoke under load: load average $(cut -d' ' -f1-3 /proc/loadavg)"
done
echo "smoke under load: $passed of $runs runs passed"
[ "$passed" -eq "$runs" ]
