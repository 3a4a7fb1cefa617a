#!/usr/bin/env bash
# The environment every test runs in is the tests' own: HOME, each XDG
# folder and TMPDIR name folders of their own inside the build tree that
# exist and can be written, and the runtime folder is the owner's alone
# (0700).
#
#   test_environment_test.sh <build folder>
set -u
build=$(cd "$1" && pwd -P)
failures=0
problem() {
    echo "test environment: $*"
    failures=$((failures + 1))
}
seen=" "
for variable in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME \
    XDG_RUNTIME_DIR TMPDIR; do
    folder="${!variable:-}"
    if [ -z "$folder" ]; then
        problem "$variable is not set"
        continue
    fi
    if [ ! -d "$folder" ] || [ ! -w "$folder" ]; then
        problem "$variable=$folder is no folder that can be written"
        continue
    fi
    real=$(cd "$folder" && pwd -P)
    case "$real/" in
    "$build"/*) ;;
    *) problem "$variable=$folder is outside the build folder $build" ;;
    esac
    case "$seen" in
    *" $real "*) problem "$variable=$folder is another variable's folder too" ;;
    esac
    seen="$seen$real "
done
mode=$(stat -c %a "${XDG_RUNTIME_DIR:-/nonexistent}" 2>/dev/null)
[ "$mode" = 700 ] || problem "XDG_RUNTIME_DIR has mode ${mode:-(none)}, not 700"
if [ "$failures" -eq 0 ]; then
    echo "test environment: HOME, the XDG folders and TMPDIR are the build folder's own"
fi
[ "$failures" -eq 0 ]
