#!/usr/bin/env bash
# Pictures of what the player sees at phone size (1080 x 1920, 1.5 pixels per canvas unit), taken
# with the window build's `screenshot` op, and checked where a fault would show:
# - the main screen with pieces up to the top tier, with and without the "+N" pop-ups: the gaps
#   between the cells show only the background, so no cell, piece, badge or label reaches into a
#   neighbour or is covered by the next row;
# - the shop: the coin counter keeps its colours above the shop panel;
# - the doubled welcome-back panel: its flying coin waits on the coin icon, not on "Collect".
# Usage: player_view_screens.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: player_view_screens.sh path/to/mergeforge}
source "$(dirname "$0")/common.bash"
require convert timeout

run() {  # run NAME SCRIPT: plays the script headless on a phone; fails when a command fails
    local name=$1 script=$2
    printf '%s\n{"op":"quit"}\n' "$script" |
        SDL_AUDIODRIVER=dummy timeout 60 "$bin" --tutorial 9 --headless --device phone --seed 3 --data-dir "$tmp/$name" \
            >"$tmp/$name.out" 2>"$tmp/$name.err"
    if grep -q '"ok":false' "$tmp/$name.out"; then
        echo "FAIL: $name: a command failed"
        grep '"ok":false' "$tmp/$name.out"
        failures=$((failures + 1))
    fi
}
shot() {  # shot FILE: the screenshot command for a phone-sized picture
    printf '{"op":"screenshot","path":"%s","width":1080,"height":1920}' "$tmp/$1"
}
# Pixels of an area (x, y of the top-left corner in pixels, w, h) that are not the colour given,
# within a small fuzz.
others() {
    convert "$tmp/$1" -crop "$4x$5+$2+$3" +repage -fuzz 4% -fill white +opaque "#$6" -fill black -opaque "#$6" \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
# Pixels of an area close to a colour.
near() {
    convert "$tmp/$1" -crop "$4x$5+$2+$3" +repage -fuzz 12% -fill black +opaque "#$6" -fill white -opaque "#$6" \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
background=1d2b3a

# --- the main screen ------------------------------------------------------------------------------
spawns='{"op":"cheat","spawn":['
tiers=(0 5 9 14 20 40 80 150 300 503 504 99 12 250 460 33 7 2 180 401)
for i in "${!tiers[@]}"; do
    [ "$i" -gt 0 ] && spawns+=','
    spawns+="{\"tier\":${tiers[$i]},\"cell\":$i}"
done
spawns+=']}'
# The pieces produce 0.2 s after they land and every 2 s after that; a pop-up is fully up from
# 0.25 s to 0.5 s after its production.
run main "$spawns
{\"op\":\"advance\",\"seconds\":2}
$(shot main_rest.png)
{\"op\":\"advance\",\"seconds\":0.5}
$(shot main_popups.png)
{\"op\":\"advance\",\"seconds\":0.15}
$(shot main_popups_risen.png)"

# The board: 4 columns and 5 rows of 132-unit cells 10 units apart, centred: cells start at canvas
# x = 81 and y = 290 from the top. The gaps' middles in pixels: x = 327, 540, 753; y = 640 + 213 r.
for picture in main_rest.png main_popups.png main_popups_risen.png; do
    for x in 327 540 753; do
        check "$picture: the gap between the columns at x = $x shows only the background" \
            [ "$(others "$picture" $((x - 4)) 436 9 1048 "$background")" -eq 0 ]
    done
    for r in 0 1 2 3; do
        y=$((640 + 213 * r))
        check "$picture: the gap under board row $r shows only the background" \
            [ "$(others "$picture" 122 $((y - 4)) 836 9 "$background")" -eq 0 ]
    done
done
# The pop-ups are up in the second picture: the production labels' colour fills the cells more.
check "the +N pop-ups are drawn" \
    [ "$(near main_popups.png 122 436 836 1048 ffe680)" -gt $(($(near main_rest.png 122 436 836 1048 ffe680) * 2)) ]

# --- the shop -------------------------------------------------------------------------------------
run shop "{\"op\":\"cheat\",\"spawn\":[{\"tier\":6,\"cell\":0},{\"tier\":6,\"cell\":1}]}
{\"op\":\"advance\",\"seconds\":1}
{\"op\":\"drag\",\"from\":0,\"to\":1}
{\"op\":\"advance\",\"seconds\":3}
{\"op\":\"click\",\"action\":\"MinionsManager.OnClick_NewMinionDiscovered\"}
{\"op\":\"advance\",\"seconds\":1}
{\"op\":\"click\",\"action\":\"Shop.OnClick_Shop\"}
{\"op\":\"advance\",\"seconds\":1}
$(shot shop.png)"
# The coin icon of the top bar: canvas (60, 60) from the top-left, a disc of 64 units.
check "the coin icon shows in full colour above the shop" [ "$(near shop.png 70 70 40 40 ffd23c)" -gt 1200 ]
check "the coin amount shows in white above the shop" [ "$(near shop.png 150 50 300 80 ffffff)" -gt 200 ]

# --- the doubled welcome-back panel ----------------------------------------------------------------
run welcome "{\"op\":\"cheat\",\"spawn\":[{\"tier\":3,\"cell\":0},{\"tier\":3,\"cell\":1}]}
{\"op\":\"advance\",\"seconds\":5}
{\"op\":\"background\"}
{\"op\":\"clock\",\"seconds\":600}
{\"op\":\"foreground\"}
{\"op\":\"advance\",\"seconds\":8}
{\"op\":\"click\",\"action\":\"WelcomeBack.OnClick_Double\"}
{\"op\":\"advance\",\"seconds\":6.5}
$(shot doubled.png)
{\"op\":\"widget\",\"name\":\"RewardEffectTripleAmountText\"}"
check "the doubled panel is open" grep -q '"path":"Canvas/WelcomeBackPanels/DoubledPanel' "$tmp/welcome.out"
# "Collect": the button is 320 x 100 units at canvas (360, 810) from the top-left.
check "no coin lies on the Collect button" [ "$(near doubled.png 300 1140 480 150 ffd23c)" -eq 0 ]
# The coin icon at canvas (190, 600): the flying coin waits there, as large as the icon.
check "the coin waits on the coin icon" [ "$(near doubled.png 225 840 120 120 ffd23c)" -gt 6000 ]

[ $failures -eq 0 ] || exit 1
