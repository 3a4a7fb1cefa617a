#!/usr/bin/env bash
# The pages before a day and the day intro in the real window. A new player
# ("Play Full Game", the name "Ann") gets the tutorial's first introduction
# page with "Next"; "Next" shows the second page, its button now "Done".
# A player who has seen the tutorial gets Hawaii's first day intro instead:
# the form with the goal lines and "Continue" at x 433. Ctrl+Q ends the
# program with exit code 0 each time.
#
#   day_pages_test.sh <program> <Resources folder of the build>
set -u
script="$0"
. "$(dirname "$0")/desktop_helpers.sh"
game_test "$@"

# A new player: the name first, then the tutorial's pages.
start_game
click_at 240 240
wait_until "name entry" screen_reached "DialogHandler PlayerNameDialog"
xdotool key --clearmodifiers --delay 20 $(printf 'BackSpace %.0s' $(seq 1 40))
xdotool type --delay 50 "Ann"
xdotool key --clearmodifiers Return
wait_until "picture pages" screen_reached "DialogHandler ImageViewerDialog"
cartoons="$resources/cartoons"
wait_until "the first introduction page" screen_looks_like "$work/page1.png" \
    "$cartoons/introductionPage1.jpg"
# The button at (322, 539): its caption changes from "Next" to "Done".
button="140x25+327+542"
crop "$work/page1.png" "$button" "$work/page1-button.png"
click_at 397 554
wait_until "the second introduction page" screen_looks_like "$work/page2.png" \
    "$cartoons/introductionPage2.jpg"
crop "$work/page2.png" "$button" "$work/page2-button.png"
# The same button face under another caption: alike, but not the same.
d=$(difference "$work/page1-button.png" "$work/page2-button.png")
less_than 0.003 "$d" || fail "the button's caption did not change on the last page ($d)"
looks_like "$work/page1-button.png" "$work/page2-button.png" 0.3 ||
    fail "the last page's button is not the first page's button with another caption ($d)"
grep -q "Ann" "$XDG_CONFIG_HOME/Pellworks/garbageGame.xml" 2>/dev/null ||
    fail "the preferences file does not hold the new player"
quit_with_ctrl_q
echo "day_pages: the tutorial's two pages, Next then Done"

# The same player, now past the tutorial: Hawaii's first day intro.
prefs="$XDG_CONFIG_HOME/Pellworks/garbageGame.xml"
python3 - "$prefs" <<'PY' || fail "no seenTutorial entry in the preferences"
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
new, n = re.subn(r"(<key>seenTutorial</key>\s*)<false/>", r"\1<true/>", text)
if n != 1:
    sys.exit(1)
open(path, "w", encoding="utf-8").write(new)
PY
start_game
click_at 240 240
wait_until "day intro" screen_reached "DialogHandler BeginningOfGameDialog"
form="$resources/HI/beginingOfGameForm.png"
# The form's paper below the goal lines, where nothing is written.
paper="300x30+320+480"
crop "$form" "$paper" "$work/form-paper.png"
intro_seen() {
    shoot "$work/intro.png"
    crop "$work/intro.png" "$paper" "$work/intro-paper.png"
    looks_like "$work/intro-paper.png" "$work/form-paper.png" 0.06
}
wait_until "the day intro's form" intro_seen
# The goal lines: writing where the form has none.
goals="300x60+370+407"
crop "$form" "$goals" "$work/form-goals.png"
crop "$work/intro.png" "$goals" "$work/intro-goals.png"
form_share=$(dark_share "$work/form-goals.png" "300x60+0+0")
intro_share=$(dark_share "$work/intro-goals.png" "300x60+0+0")
less_than "$(awk -v a="$form_share" 'BEGIN { print a + 0.02 }')" "$intro_share" ||
    fail "no goal lines on the form (dark share $intro_share, the form alone $form_share)"
# "Continue" at x 433 wears the default face; nothing stands at x 311.
face="$resources/shared/interface_button_default.png"
crop "$face" "12x12+6+9" "$work/face.png"
crop "$work/intro.png" "12x12+436+545" "$work/continue.png"
looks_like "$work/continue.png" "$work/face.png" 0.08 ||
    fail "no default button at x 433 (difference $(difference "$work/continue.png" "$work/face.png"))"
crop "$work/intro.png" "12x12+314+545" "$work/left.png"
looks_like "$work/left.png" "$work/face.png" 0.08 &&
    fail "a button stands at x 311 on a career day"
quit_with_ctrl_q
echo "day_pages: Hawaii's first day intro with its goals and Continue at x 433; Ctrl+Q exit code 0"
keep_pictures
