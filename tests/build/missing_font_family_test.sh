#!/usr/bin/env bash
# The game's bitmap fonts are made from their own faces or not at all: with
# a family they are made from hidden from fontconfig (rejected by a
# configuration of the test's own over the system's), the resource maker
# writes no font, ends with 1 and names each family hidden with the Debian
# package that has it. The families one at a time, then the two a build
# machine is likeliest to lack together.
#
#   missing_font_family_test.sh <make-resources>
set -u
maker="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
problem() {
    echo "font families: $*"
    failures=$((failures + 1))
}
system_config="${FONTCONFIG_FILE:-/etc/fonts/fonts.conf}"

# Runs the maker with the families given (each "Family=package") hidden;
# it must fail and name each of them with its package, having written no
# font.
#   fails_without <Family=package>...
fails_without() {
    local case="$work/case$#-${1%%=*}"
    case="${case// /_}"
    mkdir -p "$case/Resources"
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        echo "  <include ignore_missing=\"no\">$system_config</include>"
        local hidden
        for hidden in "$@"; do
            echo "  <selectfont><rejectfont><pattern><patelt name=\"family\"><string>${hidden%%=*}</string></patelt></pattern></rejectfont></selectfont>"
        done
        echo '</fontconfig>'
    } >"$case/fonts.conf"
    FONTCONFIG_FILE="$case/fonts.conf" timeout 100 "$maker" fonts "$case/Resources" \
        >"$case/out" 2>"$case/errors"
    local code=$? before=$failures
    local what="without ${*%%=*}"
    [ "$code" -eq 1 ] || problem "$what: exit code $code, not 1"
    for hidden in "$@"; do
        local family="${hidden%%=*}" package="${hidden#*=}"
        grep -F "\"$family\"" "$case/errors" | grep -qF "Debian package $package" ||
            problem "$what: standard error does not name $family with $package"
    done
    if [ -n "$(find "$case/Resources" -name '*.pwff')" ]; then
        problem "$what: fonts were written: $(cd "$case/Resources" && find . -name '*.pwff')"
    fi
    if [ "$failures" -gt "$before" ]; then
        sed 's/^/    /' "$case/errors"
    fi
}

fails_without "Comic Neue=fonts-comic-neue"
fails_without "Dancing Script=fonts-dancingscript"
fails_without "DejaVu Sans=fonts-dejavu-core"
fails_without "Comic Neue=fonts-comic-neue" "Dancing Script=fonts-dancingscript"

if [ "$failures" -eq 0 ]; then
    echo "font families: each family hidden fails the fonts, naming it and its package"
fi
[ "$failures" -eq 0 ]
