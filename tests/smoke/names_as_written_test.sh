#!/usr/bin/env bash
# Players' names drawn as their scripts are written, in the real window. A
# preferences file written by hand holds five players: "سارة" (Arabic),
# "अनुष्का" (Devanagari), "👩‍💻 Dev" (an emoji joined of two), "Zoë Łukasz
# 日本" and, current, "سارة 2". The main menu greets "Welcome سارة 2" and the
# player list shows the five names. No letter of the Arabic, Devanagari,
# emoji, "Ł" or Chinese characters is in the bitmap fonts: each stretch of
# them must be drawn as ONE run shaped by the system font, exactly as Pango
# draws that run alone (same font, colour and size), at the place the
# bidirectional order gives it among the font's own glyphs. Each line is
# drawn that way by name_runs_program over a picture of the same screen
# without the names (the player list of five nameless players; the menu's
# background for the greeting), pieces left to right: the expected pictures
# must match the real window pixel for pixel, within 1 % of each colour
# channel. The emoji is drawn in colour, not as a silhouette.
#
#   names_as_written_test.sh <program> <Resources folder> <name_runs_program>
set -u
script="$0"
helper="$3"
. "$(dirname "$0")/desktop_helpers.sh"
game_test "$@"

for charset in 0627 0928 65e5 141; do
    fc-list ":charset=$charset" family | grep -q . ||
        { echo "no font with U+$charset (tools/bootstrap installs one): test skipped"; exit 77; }
done
fc-list ':color=true:charset=1f4bb' family | grep -q . ||
    { echo "no colour emoji font (tools/bootstrap installs one): test skipped"; exit 77; }

# The five players, the last one current.
names=("سارة" "अनुष्का" "👩‍💻 Dev" "Zoë Łukasz 日本" "سارة 2")
players() {
    local i profiles=""
    for i in "$@"; do
        profiles+="<key>$i</key><dict><key>ID</key><string>0A1B2C3D-0000-4000-8000-00000000000$i</string>"
        profiles+="<key>Name</key><string>${names[$i]:-}</string><key>fullScreen</key><false/>"
        profiles+="<key>seenTutorial</key><true/></dict>"
    done
    mkdir -p "$XDG_CONFIG_HOME/Pellworks"
    cat >"$XDG_CONFIG_HOME/Pellworks/garbageGame.xml" <<EOF
<?xml version="1.0"?>
<xmldict version="1.1"><key>UserProfiles</key><dict>$profiles</dict><key>CurrentProfile</key><string>0A1B2C3D-0000-4000-8000-000000000004</string></xmldict>
EOF
}

# show_players TAG: the game with the players of the file; the main menu is
# left in $work/TAG-menu.png and the player list in $work/TAG-list.png.
show_players() {
    local tag="$1"
    start_game
    shoot "$work/$tag-menu.png"
    wait_until "a settled main menu ($tag)" settled "$work/$tag-menu.png"
    # "Change Player", the sixth button of the menu's column.
    local lists
    lists=$(screen_count "DialogHandler ChangePlayerDialog")
    click_at 240 490
    wait_for_screen "DialogHandler ChangePlayerDialog" "$lists"
    shoot "$work/$tag-list.png"
    wait_until "a settled player list ($tag)" settled "$work/$tag-list.png"
    quit_with_ctrl_q
}

players 0 1 2 3 4
show_players names
names=("" "" "" "" "")
players 0 1 2 3 4
show_players blank

# The lines as they should stand, in mainText22pt (ink 2B2B2B): the boxes'
# captions 52 right of the boxes at (96, 187 + 40 i).
font="$resources/fonts/mainText22pt.pwff"
tab=$'\t'
cat >"$work/list.lines" <<EOF
font${tab}$font${tab}2B2B2B
checkbox${tab}96${tab}187
run${tab}rtl${tab}سارة
end
checkbox${tab}96${tab}227
run${tab}ltr${tab}अनुष्का
end
checkbox${tab}96${tab}267
run${tab}ltr${tab}👩‍💻
glyphs${tab} Dev
end
checkbox${tab}96${tab}307
glyphs${tab}Zoë 
run${tab}ltr${tab}Ł
glyphs${tab}ukasz 
run${tab}ltr${tab}日本
end
checkbox${tab}96${tab}347
glyphs${tab}2 
run${tab}rtl${tab}سارة
end
EOF
# The greeting, centred on the top line over the menu's own background, and
# the hint below it in mainTextSmall.
cat >"$work/menu.lines" <<EOF
font${tab}$font${tab}2B2B2B
centred${tab}800${tab}0
glyphs${tab}Welcome 2 
run${tab}rtl${tab}سارة
end
font${tab}$resources/fonts/mainTextSmall.pwff${tab}2B2B2B
centred${tab}800${tab}30
glyphs${tab}if this isn't you, then click on Change Player.
end
EOF
"$helper" "$work/blank-list.png" "$work/expected-list.png" "$work/list.lines" ||
    fail "the expected player list could not be drawn"
"$helper" "$resources/shared/menubackground.jpg" "$work/expected-menu.png" "$work/menu.lines" ||
    fail "the expected greeting could not be drawn"

# same WHAT RECT ACTUAL EXPECTED: the rectangle of both pictures alike, each
# pixel within 1 % of each channel.
same() {
    local d
    crop "$3" "$2" "$work/actual-part.png"
    crop "$4" "$2" "$work/expected-part.png"
    d=$(compare -metric AE -fuzz 1% "$work/actual-part.png" "$work/expected-part.png" null: 2>&1 |
        sed 's/[^0-9].*//')
    [ "$d" = 0 ] || fail "$1: ${d:-all} pixels differ from the runs drawn alone"
    echo "names_as_written: $1 as Pango draws its runs alone"
}
same "the player list's five names" 633x215+96+182 "$work/names-list.png" "$work/expected-list.png"
same "the greeting \"Welcome سارة 2\"" 800x60+0+0 "$work/names-menu.png" "$work/expected-menu.png"

# The emoji in its own colours: strongly coloured pixels where the row of
# "👩‍💻 Dev" begins, on a frame of cream and grey.
coloured=$(convert "$work/names-list.png" -crop 40x40+146+270 +repage -colorspace HSL \
    -channel G -separate -threshold 40% -format '%[fx:mean*w*h]' info:)
less_than 20 "$coloured" || fail "the emoji is not in colour ($coloured coloured pixels)"
echo "names_as_written: the emoji in colour ($coloured coloured pixels)"

keep_pictures
exit 0
