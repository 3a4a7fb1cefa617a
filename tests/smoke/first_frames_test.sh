#!/usr/bin/env bash
# A first run in a real window under Xvfb, watched from outside with a
# picture of the screen every 50 ms: from the loading cover to the publisher's
# logo the screen is never all black.
set -u
watch="$1"
bin="$2"
resources="$3"

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb missing: first-frames test skipped"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A first run: no preferences yet, so the game takes the whole screen.
export XDG_CONFIG_HOME="$work/config"
bash "$(dirname "$0")/own_xvfb.sh" 800x600x24 "$watch" "$bin" "$resources"
