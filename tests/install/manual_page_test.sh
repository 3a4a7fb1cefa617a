#!/usr/bin/env bash
# The manual page as the build writes it: man reads it without a warning,
# and it names every option, environment variable and file of the program's
# --help, each in its section (ENVIRONMENT and FILES among them) and as the
# help says it, but for the installed folders, which the help names under
# "<prefix>" and the page under the prefix the build is configured for.
# Skipped (77) where man is missing.
#
#   manual_page_test.sh <page> <program> <install prefix>
set -u
page="$1"
program="$2"
prefix="${3%/}"
if ! command -v man >/dev/null; then
    echo "man missing: test skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
problem() {
    echo "manual page: $*"
    failures=$((failures + 1))
}

MANWIDTH=100 man --warnings -l -P cat "$page" 2>"$work/warnings" | col -bx | tr -s " " >"$work/page.txt"
[ -s "$work/warnings" ] && problem "man warns: $(cat "$work/warnings")"
grep -q "^NAME" "$work/page.txt" || problem "no NAME section"
grep -q "sortomatica - run a recycling plant" "$work/page.txt" || problem "no name line"
"$program" --help >"$work/help.txt" || problem "--help ended with $?"
grep -q "<prefix>/" "$work/help.txt" || problem "--help names no installed folder under <prefix>/"
help=$(cat "$work/help.txt")
printf '%s\n' "${help//<prefix>/$prefix}" >"$work/help.txt"
grep -qF "<prefix>" "$work/page.txt" && problem "the page names <prefix>: $(grep -F "<prefix>" "$work/page.txt")"
# Each item of the help (an option, a variable, a file: two spaces in) as
# its heading, its term and its description's first line; a term too long
# for its column stands alone, its description on the next line.
awk '/^[^ ].*:$/ { heading = toupper(substr($0, 1, length($0) - 1)); next }
    /^  [^ ]/ {
        line = substr($0, 3)
        gap = index(line, "  ")
        if (gap == 0) { term = line; next }
        rest = substr(line, gap); sub(/^ +/, "", rest)
        print heading "\t" substr(line, 1, gap - 1) "\t" rest; term = ""; next
    }
    /^   / && term != "" { rest = $0; sub(/^ +/, "", rest); print heading "\t" term "\t" rest; term = "" }
    ' "$work/help.txt" >"$work/items.txt"
for section in ENVIRONMENT FILES; do
    grep -q "^$section\$" "$work/page.txt" || problem "no $section section"
done
# Each item in its heading's section of the page, on a line of its own
# start, with its description's first words.
while IFS=$'\t' read -r heading term description; do
    words=$(cut -d " " -f 1-3 <<<"$description")
    awk -v section="$heading" -v term="$term" '/^[A-Z]/ { inside = ($0 == section); next }
        inside && index($0, " " term) == 1 &&
        (length($0) == length(term) + 1 || substr($0, length(term) + 2, 1) == " ") { found = 1 }
        END { exit !found }' "$work/page.txt" || problem "the page's $heading has no item $term"
    grep -qF -- "$words" "$work/page.txt" || problem "the page lacks \"$words\" of $term"
done <"$work/items.txt"
items=$(wc -l <"$work/items.txt")
for heading in OPTIONS ENVIRONMENT FILES; do
    grep -q "^$heading"$'\t' "$work/items.txt" || problem "no item under $heading in --help"
done
[ "$items" -ge 12 ] || problem "only $items items in --help"
if [ "$failures" -eq 0 ]; then
    echo "manual page: read without warnings; all $items items of --help in it"
fi
[ "$failures" -eq 0 ]
