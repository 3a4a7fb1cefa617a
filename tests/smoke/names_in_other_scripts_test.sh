#!/usr/bin/env bash
# Names in other scripts in the real name entry. A new player ("Play Full
# Game") types "Zoë Łukasz 日本", another "Ἀθηνᾶ Ирина", into the name field;
# Return keeps each name whole in the preferences. A third types "Ann" and
# "👩‍💻" (a woman and a laptop joined into one picture), then Backspace: the
# picture goes whole, and Return saves "Ann". The field draws every
# character with a font that has it: the screen differs from the same name
# typed where every font that has the name's Chinese characters (or its
# Greek and Cyrillic letters) is left out, which draws the "missing" boxes
# there. The rest of each screen is the same, so only those characters (and
# the blinking caret beside them) differ.
#
#   names_in_other_scripts_test.sh <program>
set -u
script="$0"
bin="$1"
. "$(dirname "$0")/desktop_helpers.sh"
inside_xvfb "$@"
make_work
fc-list ':charset=65e5' family | grep -q . ||
    { echo "no font with Chinese characters (tools/bootstrap installs one): test skipped"; exit 77; }

# Pixels that differ by more than 10 %; the caret alone, seen or not and
# here or a little further right, makes fewer than this.
caret_pixels=200
changed_pixels() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | sed 's/[^0-9].*//'; }

# Takes pictures until two in a row agree but for the caret: the typing has
# been drawn. The last one stays in the file named.
settled() {
    shoot "$work/next.png"
    local d
    d=$(changed_pixels "$work/next.png" "$1" 2>/dev/null)
    mv "$work/next.png" "$1"
    [ -n "$d" ] && [ "$d" -lt "$caret_pixels" ]
}

# type_name NAME TAG [FONTCONFIG_FILE [BACKSPACES SAVED]]: a new player types
# the name (then Backspace so many times), and Return saves it (or the name
# SAVED); the screen with the name typed in the field is left in
# $work/TAG.png.
type_name() {
    local name="$1" tag="$2" fonts="${3:-}" erase="${4:-0}" saved="${5:-$1}" trace="$work/$2.log"
    export XDG_CONFIG_HOME="$work/config-$tag"
    if [ -n "$fonts" ]; then
        FONTCONFIG_FILE="$fonts" SORTOMATICA_TRACE=1 "$bin" 2>"$trace" &
    else
        SORTOMATICA_TRACE=1 "$bin" 2>"$trace" &
    fi
    pid=$!
    wait_until "the main menu ($tag)" screen_reached "DialogHandler MainMenuDialog"
    wait_until "the game's window" find_game_window
    local wid=$found
    timeout 10 xdotool windowfocus "$wid" 2>/dev/null || true
    click_at 240 240
    wait_until "the name entry ($tag)" screen_reached "DialogHandler PlayerNameDialog"
    xdotool key --clearmodifiers --delay 20 $(printf 'BackSpace %.0s' $(seq 1 40))
    xdotool type --delay 50 "$name"
    shoot "$work/$tag.png"
    wait_until "the typed name on the screen ($tag)" settled "$work/$tag.png"
    if [ "$erase" -gt 0 ]; then
        xdotool key --clearmodifiers --delay 20 $(printf 'BackSpace %.0s' $(seq 1 "$erase"))
        shoot "$work/$tag-erased.png"
        wait_until "the name after Backspace on the screen ($tag)" settled "$work/$tag-erased.png"
    fi
    xdotool key --clearmodifiers Return
    kept() { grep -qF "<string>$saved</string>" "$XDG_CONFIG_HOME/Pellworks/garbageGame.xml" 2>/dev/null; }
    wait_until "the name \"$saved\" in the preferences ($tag)" kept
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}

# expect_glyphs TAG LACKING: the name's screen with every font against the
# screen where the fonts lack some of its characters.
expect_glyphs() {
    local d
    d=$(changed_pixels "$work/$1.png" "$work/$2.png")
    [ -n "$d" ] && [ "$d" -ge "$caret_pixels" ] ||
        fail "$1: the name looks as it does without the fonts for its scripts (${d:-no} pixels differ)"
    echo "names_in_other_scripts: $1 drawn with its own glyphs ($d pixels differ from the boxes)"
}

# Puts every letter of the names that the keyboard lacks on a key of its own
# (the spare function and media keys), as a lower- and upper-case pair where
# the letter has both, before the program starts. Typing them then needs no
# key that xdotool maps for a moment and takes back, which a busy program
# may look up only after it is gone.
keys_for() {
    xkbcomp -xkb "$DISPLAY" "$work/keymap.xkb" 2>/dev/null || fail "no keymap from the X server"
    python3 - "$@" >"$work/keys.txt" <<'PY' || fail "the names' letters do not fit on the spare keys"
import sys
spare = ["FK%d" % n for n in range(13, 25)] + ["I%d" % n for n in range(208, 216)]
levels = []
for c in sorted(set("".join(sys.argv[1:]))):
    if ord(c) < 128:
        continue
    pair = (c.lower(), c.upper())
    level = pair if pair[0] != pair[1] and all(len(p) == 1 for p in pair) else (c,)
    if level not in levels:
        levels.append(level)
if len(levels) > len(spare):
    sys.exit(1)
for key, level in zip(spare, levels):
    print("key <%s> { [ %s ] };" % (key, ", ".join("U%04X" % ord(c) for c in level)))
PY
    awk -v keys="$work/keys.txt" '
        /^xkb_symbols/ { inside = 1 }
        inside && /^};/ { while ((getline line < keys) > 0) print "    " line; inside = 0 }
        { print }' "$work/keymap.xkb" >"$work/names.xkb"
    xkbcomp "$work/names.xkb" "$DISPLAY" 2>/dev/null || fail "the X server took no keys for the names"
}

keys_for "Zoë Łukasz 日本" "Ἀθηνᾶ Ирина" "Ann👩‍💻"
fonts_without "$work/without-cjk.conf" 65e5 672c
fonts_without "$work/without-greek-cyrillic.conf" 1f08 3b8 418 440
type_name "Zoë Łukasz 日本" latin-cjk
type_name "Zoë Łukasz 日本" latin-cjk-without-cjk "$work/without-cjk.conf"
expect_glyphs latin-cjk latin-cjk-without-cjk

type_name "Ἀθηνᾶ Ирина" greek-cyrillic
type_name "Ἀθηνᾶ Ирина" greek-cyrillic-without-them "$work/without-greek-cyrillic.conf"
expect_glyphs greek-cyrillic greek-cyrillic-without-them

type_name "Ann👩‍💻" joined-emoji "" 1 "Ann"
echo "names_in_other_scripts: Backspace took \"👩‍💻\" whole; \"Ann\" saved"

keep_pictures
exit 0
