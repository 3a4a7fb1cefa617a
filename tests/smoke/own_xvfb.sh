#!/usr/bin/env bash
# Runs a command on an Xvfb of its own and ends the server with it; the
# command's exit status is the script's.
#
#   own_xvfb.sh <screen, e.g. 800x600x24> <command> [arguments...]
#
# The server picks a free display number itself (-displayfd) and says which
# one it took: tests that start their servers at the same moment never race
# for one number, as picking a number first and starting the server on it
# does. Only the server's built-in font: tests must hold where no X core fonts
# are installed; with CORE_FONT set, DejaVu Sans as well, as a desktop's X
# server has core fonts (SDL's own message boxes draw with them). Local
# clients need no key (no -auth), nothing listens on TCP.
set -u
screen="$1"
shift
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb missing: test skipped"
    exit 77
fi

said=$(mktemp)
fonts=$(mktemp -d)
path=built-ins
if [ -n "${CORE_FONT:-}" ]; then
    face=$(fc-match -f '%{file}' 'DejaVu Sans:style=Book')
    ln -s "$face" "$fonts/DejaVuSans.ttf"
    printf '%s\n' 2 \
        "DejaVuSans.ttf -misc-dejavu sans-medium-r-normal--0-0-0-0-p-0-iso10646-1" \
        "DejaVuSans.ttf -misc-dejavu sans-medium-r-normal--0-0-0-0-p-0-iso8859-1" \
        >"$fonts/fonts.dir"
    path="built-ins,$fonts"
fi
Xvfb -displayfd 3 -screen 0 "$screen" -fp "$path" -nolisten tcp -noreset \
    3>"$said" 2>"$said.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$said" "$said.log" "$fonts"' EXIT

# The number comes as soon as the server listens; a busy machine may take a
# while to start it, a server that ends first has failed.
limit=${SMOKE_LIMIT:-90}
start=$(date +%s)
while ! grep -q '^[0-9][0-9]*$' "$said" 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "own_xvfb.sh: the X server did not start:"
        sed 's/^/    /' "$said.log" | head -n 20
        exit 1
    fi
    if [ $(($(date +%s) - start)) -ge "$limit" ]; then
        echo "own_xvfb.sh: the X server did not say its display within ${limit} s"
        exit 1
    fi
    sleep 0.05
done
export DISPLAY=":$(head -n 1 "$said")"
unset XAUTHORITY
"$@"
