#!/usr/bin/env bash
# Runs a checker of the desktop's file formats on a file; skipped (77) only
# where the checker is not installed.
#
#   validate.sh <file> <checker> [its options...]
set -u
file="$1"
shift
if ! command -v "$1" >/dev/null; then
    echo "$1 missing: check skipped"
    exit 77
fi
"$@" "$file"
