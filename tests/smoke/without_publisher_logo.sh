#!/usr/bin/env bash
# The smoke test must notice a missing picture: it runs on a copy of the
# program whose Resources lack the publisher's logo, compares with the
# build's own Resources, and has to fail naming the publisher logo.
#
#   without_publisher_logo.sh <program> <Resources folder of the build> <start_pictures>
set -u
bin="$1"
resources="$2"
watch="$3"
here=$(cd "$(dirname "$0")" && pwd)

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/bin"
cp "$bin" "$copy/bin/"
cp -r "$resources" "$copy/Resources"
rm "$copy/Resources/shared/publisherLogo.jpg"

output=$(bash "$here/smoke_test.sh" "$copy/bin/$(basename "$bin")" "$resources" "$watch" 2>&1)
code=$?
echo "$output" | sed 's/^/    /'
if [ "$code" -eq 77 ]; then
    exit 77
fi
if [ "$code" -ne 0 ] && echo "$output" | grep -q "publisher logo"; then
    echo "without publisher logo: the smoke test failed, naming the logo, as it should"
    exit 0
fi
echo "without publisher logo: the smoke test did not fail on the missing logo (exit code $code)"
exit 1
