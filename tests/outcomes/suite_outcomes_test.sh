#!/usr/bin/env bash
# The CTest entries written for a test program (SuiteTests.cmake) count
# each suite as it went: a suite whose every case fails is a failure, one
# whose every case is skipped is skipped, so is one with a skip beside a
# pass (so that CTest's summary lists it), and a skip beside a failure
# fails; a suite run a case per process counts each, and so does a case run
# apart, its suite then counting without it. Every entry has its time
# limit: the program's, or its suite's own.
#
#   suite_outcomes_test.sh <outcomes program> <SuiteTests.cmake>
set -u
program=$(realpath "$1")
writer="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -DTEST_EXECUTABLE="$program" -DCTEST_FILE="$work/entries.cmake" -DTEST_ENV="" -DTIMEOUT=60 \
    -DLIMITS="EveryCasePasses=7;OneCaseAlone=9" -DISOLATE=OneCaseAlone -DAPART=OneCaseApart.Skips \
    -P "$writer" ||
    { echo "the entries were not written"; exit 1; }
echo "include([==[$work/entries.cmake]==])" >"$work/CTestTestfile.cmake"
ctest --test-dir "$work" >"$work/ctest.log" 2>&1

status=0
expect() {
    local name="$1" outcome="$2" line
    line=$(grep -E "Test +#[0-9]+: $name " "$work/ctest.log")
    if ! grep -qE -- "$outcome" <<<"$line"; then
        echo "$name: expected $outcome, CTest said: ${line:-nothing}"
        status=1
    fi
}
expect 'EveryCaseFails' '\*\*\*Failed'
expect 'EveryCaseSkips' '\*\*\*Skipped'
expect 'SkipBesideAPass' '\*\*\*Skipped'
expect 'EveryCasePasses' ' Passed'
expect 'SkipBesideAFailure' '\*\*\*Failed'
expect 'OneCaseAlone\.Fails' '\*\*\*Failed'
expect 'OneCaseAlone\.Skips' '\*\*\*Skipped'
expect 'OneCaseAlone\.Passes' ' Passed'
expect 'OneCaseApart' ' Passed'
expect 'OneCaseApart\.Skips' '\*\*\*Skipped'
[ "$(grep -cE 'Test +#[0-9]+: OneCaseApart' "$work/ctest.log")" = 2 ] || {
    echo "OneCaseApart: not two entries, its suite and its case apart"
    status=1
}
# Its suite's entry runs the cases left in it.
grep -q 'OneCaseApart.*AlsoPasses' "$work/entries.cmake" && {
    echo "OneCaseApart.AlsoPasses has an entry of its own"
    status=1
}
# A case named apart that the program lacks stops the writing.
if cmake -DTEST_EXECUTABLE="$program" -DCTEST_FILE="$work/none.cmake" -DTEST_ENV="" -DTIMEOUT=60 \
    -DAPART=OneCaseApart.Gone -P "$writer" >"$work/gone.log" 2>&1; then
    echo "a case named apart that is not there was taken"
    status=1
fi

# The time limit of an entry as CTest reads it.
limit() {
    ctest --test-dir "$work" --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    if test["name"] == sys.argv[1]:
        limits = [p["value"] for p in test.get("properties", []) if p["name"] == "TIMEOUT"]
        print("%g" % limits[0] if limits else "none")
' "$1"
}
expect_limit() {
    local got
    got=$(limit "$1")
    if [ "$got" != "$2" ]; then
        echo "$1: expected a time limit of $2 s, CTest has $got"
        status=1
    fi
}
expect_limit EveryCaseFails 60
expect_limit EveryCasePasses 7
expect_limit OneCaseAlone.Passes 9
[ "$status" -eq 0 ] || tail -40 "$work/ctest.log"
exit "$status"
