#!/usr/bin/env bash
# The AppStream metainfo as the build writes it: valid for appstreamcli's
# pedantic check, as built (no web addresses: none is known) and with the
# addresses a packager may give; this version released on the day of the
# source's last commit; and every screenshot it names one of the pictures in
# docs/screenshots, each with a caption. Skipped (77) where appstreamcli is
# missing.
#
#   metainfo_test.sh <built metainfo> <source folder> <app id> <version>
set -u
built="$1"
source="$2"
id="$3"
version="$4"
if ! command -v appstreamcli >/dev/null; then
    echo "appstreamcli missing: test skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
problem() {
    echo "metainfo: $*"
    failures=$((failures + 1))
}

validate() {
    if ! appstreamcli validate --pedantic --no-net "$1" >"$work/validate.log" 2>&1; then
        problem "appstreamcli validate --pedantic rejects $1:"
        sed 's/^/    /' "$work/validate.log"
    fi
}

validate "$built"
grep -q "<url\|<screenshots>" "$built" && problem "the built metainfo names web addresses nobody gave"
day=$(git -C "$source" log -1 --format=%cd --date=format:%Y-%m-%d 2>/dev/null)
if [ -n "$day" ]; then
    grep -q "<release version=\"$version\" date=\"$day\"/>" "$built" ||
        problem "no release $version of $day in: $(grep '<release ' "$built")"
fi

# With every address a packager can give.
addressed="$work/$id.metainfo.xml"
cmake -DTEMPLATE="$source/assets/desktop/$id.metainfo.xml.in" -DOUTPUT="$addressed" \
    -DSOURCE_DIR="$source" -DAPP_ID="$id" -DVERSION="$version" \
    -DHOMEPAGE_URL=https://games.example.org/sortomatica \
    -DBUGTRACKER_URL="https://games.example.org/issues?game=sortomatica&open=1" \
    -DSCREENSHOTS_URL=https://games.example.org/sortomatica/screenshots/ \
    -P "$source/tools/desktop/MakeMetainfo.cmake" || problem "the metainfo script failed"
validate "$addressed"
grep -q '<url type="homepage">https://games.example.org/sortomatica</url>' "$addressed" ||
    problem "no home page in the metainfo with addresses"
grep -q '<url type="bugtracker">https://games.example.org/issues?game=sortomatica&amp;open=1</url>' \
    "$addressed" || problem "no bug tracker in the metainfo with addresses"
shots=$(sed -n 's|.*<image>https://games.example.org/sortomatica/screenshots/\(.*\)</image>.*|\1|p' \
    "$addressed")
[ -n "$shots" ] || problem "no screenshots in the metainfo with addresses"
for shot in $shots; do
    [ -f "$source/docs/screenshots/$shot" ] || problem "the screenshot $shot is not in docs/screenshots"
done
[ "$(grep -c '<caption>' "$addressed")" = "$(echo "$shots" | wc -w)" ] ||
    problem "not every screenshot has a caption"

if [ "$failures" -eq 0 ]; then
    echo "metainfo: valid as built and with addresses; release $version of ${day:-(no git)};" \
        "screenshots: $(echo $shots)"
fi
[ "$failures" -eq 0 ]
