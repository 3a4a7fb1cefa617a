#!/usr/bin/env bash
# The manual page as the build writes it: man reads it without a warning,
# and it names every option and every environment variable of the program's
# --help, each as the help says it. Skipped (77) where man is missing.
#
#   manual_page_test.sh <page> <program>
set -u
page="$1"
program="$2"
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

MANWIDTH=100 man --warnings -l -P cat "$page" 2>"$work/warnings" | col -b | tr -s " " >"$work/page.txt"
[ -s "$work/warnings" ] && problem "man warns: $(cat "$work/warnings")"
grep -q "^NAME" "$work/page.txt" || problem "no NAME section"
grep -q "sortomatica - run a recycling plant" "$work/page.txt" || problem "no name line"
"$program" --help >"$work/help.txt" || problem "--help ended with $?"
# Each item of the help (an option or a variable, two spaces in) and its
# description's first words.
while IFS= read -r line; do
    term=$(sed -E 's/^  ([^ ].*[^ ])   +.*$/\1/' <<<"$line")
    words=$(sed -E 's/^  [^ ].*[^ ]   +([^ ]+ [^ ]+ [^ ]+).*$/\1/' <<<"$line")
    # The item's own line: the term at its start.
    awk -v term="$term" 'index($0, " " term) == 1 &&
        (length($0) == length(term) + 1 || substr($0, length(term) + 2, 1) == " ") { found = 1 }
        END { exit !found }' "$work/page.txt" || problem "the page has no item $term"
    grep -qF -- "$words" "$work/page.txt" || problem "the page lacks \"$words\" of $term"
done < <(grep -E '^  [^ ].*[^ ]   +' "$work/help.txt")
items=$(grep -cE '^  [^ ].*[^ ]   +' "$work/help.txt")
[ "$items" -ge 8 ] || problem "only $items items in --help"
if [ "$failures" -eq 0 ]; then
    echo "manual page: read without warnings; all $items items of --help in it"
fi
[ "$failures" -eq 0 ]
