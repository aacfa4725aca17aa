#!/usr/bin/env bash
# Plays the album, the achievements and pick-a-box with the mouse in the game window on a virtual X
# server: opens the album and its first card's details, closes both with the back key; opens the
# achievements and collects the shop purchases' bronze reward a saved game has waiting; opens the
# pick-a-box round from its events-bar icon, picks a box, watches the tripling video to its end and
# collects. Then the save is read headless: the reward collected, the round counted, nothing owed.
# The content folder brings the pick-a-box icon 3 s after start.
# Set MF_ALBUM_SHOTS=DIR to keep the screenshots.
# Usage: album_window.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: album_window.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool import convert timeout jq
in_virtual_display "$0" "$@"

src=$(cd "$(dirname "$0")/../.." && pwd)
cp -r "$src/content" "$tmp/content"
jq '.PickABox.firstSeconds = 3' "$src/content/minigames.json" >"$tmp/content/minigames.json"
clock=(--now "$(date +%Y-%m-%dT%H:%M:%S)" --tz "$(date +%:z)")
headless() {  # headless FOLDER: plays standard input headless on that folder
    SDL_AUDIODRIVER=dummy timeout 20 "$bin" --tutorial 9 --headless --data-dir "$1" --content-dir "$tmp/content" \
        "${clock[@]}" 2>/dev/null
}

# A saved game at tier 4, four purchases into the shop's achievement: a fifth opens its reward.
headless "$tmp/data" >"$tmp/prepare.out" <<'EOF'
{"op":"cheat","spawn":[{"tier":3,"cell":0},{"tier":3,"cell":1}]}
{"op":"advance","seconds":1}
{"op":"drag","from":0,"to":1}
{"op":"advance","seconds":3}
{"op":"click","action":"MinionsManager.OnClick_NewMinionDiscovered"}
{"op":"advance","seconds":3}
{"op":"cheat","achievement":{"name":"TinySpender","level":0,"points":4}}
{"op":"cheat","coins":1000000}
{"op":"click","action":"Shop.OnClick_Shop"}
{"op":"advance","seconds":0.5}
{"op":"click","action":"MinionItem.OnClick_Buy"}
{"op":"click","action":"Shop.OnClick_Back"}
{"op":"advance","seconds":1}
{"op":"state"}
{"op":"quit"}
EOF
grep -q '"ok":false' "$tmp/prepare.out" && fail "preparing the game failed: $(grep '"ok":false' "$tmp/prepare.out")"
[ "$(grep '"state"' "$tmp/prepare.out" | jq '.state.achievements.list[2].rewardAvailable')" = true ] ||
    fail "the saved game has no achievement reward waiting"

start_game "$bin" --tutorial 9 --software --data-dir "$tmp/data" --content-dir "$tmp/content" "${clock[@]}"

shot=$tmp/screen.png
keep() {  # keep NAME: the current screenshot under NAME, when asked for
    [ -n "${MF_ALBUM_SHOTS:-}" ] && mkdir -p "$MF_ALBUM_SHOTS" && cp "$shot" "$MF_ALBUM_SHOTS/$1.png"
    return 0
}
# Share of a 16 x 16 patch around a canvas point within a few per cent of a colour.
near() {
    local x y
    read -r x y < <(canvas_xy "$1" "$2")
    convert "$shot" -crop 16x16+$((x - 8))+$((y - 8)) +repage -fuzz 8% -fill white -opaque "#$3" \
        -fill black +opaque white -format "%[fx:mean]" info: 2>/dev/null
}
# wait_for X Y COLOUR is|not TRIES: screenshots until the patch at the canvas point shows the colour
# (or no longer does).
wait_for() {
    local x=$1 y=$2 colour=$3 how=$4 tries=$5 m
    for _ in $(seq 1 "$tries"); do
        import -window root "$shot" 2>/dev/null
        m=$(near "$x" "$y" "$colour")
        if [ "$how" = is ] && awk -v m="$m" 'BEGIN { exit !(m > 0.25) }'; then return 0; fi
        if [ "$how" = not ] && awk -v m="$m" 'BEGIN { exit !(m < 0.05) }'; then return 0; fi
        kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
        sleep 0.25
    done
    return 1
}
tap() {  # tap CANVAS_X CANVAS_Y: a click at a canvas point
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
    local x y
    read -r x y < <(canvas_xy "$1" "$2")
    xdotool mousemove "$x" "$y" sleep 0.1 click 1
}
back() {
    xdotool key --window "$wid" Escape
    sleep 0.5
}

# --- the album -----------------------------------------------------------------------------------
# The buttons show with the top groups, 2 s after the start.
sleep 2.5
tap 400 1220
# The first card, top left of the list: its plate beside the weapon.
wait_for 205 1060 34495e is 20 || fail "the album button did not open the album's cards"
keep album
echo "ok: the album shows its cards"
tap 130 1030
# The details view's arrows (blue): the next one, as a second card exists.
wait_for 650 760 2980b9 is 12 || fail "the card did not open its details with a next arrow"
keep details
echo "ok: the first card's details show with the next arrow"
back
back
# The top bar's coin (yellow) shows again once the album's backdrop has gone.
wait_for 60 1220 ffd23c is 8 || fail "the back key did not close the album"

# --- the achievements ----------------------------------------------------------------------------
tap 677 1026
# The shop's row (third): its collect button green while the reward waits.
wait_for 670 845 27ae60 is 12 || fail "the achievements panel shows no green collect button on the shop's row"
keep achievements
tap 610 836
wait_for 670 845 95a5a6 is 12 || fail "collecting did not turn the button grey"
echo "ok: the shop's achievement paid its reward"
back

# --- pick-a-box ----------------------------------------------------------------------------------
# The icon, first in the events bar (it showed 3 s after the start).
tap 40 1068
# The panel's gold title over its boxes.
wait_for 360 970 f6c343 is 16 || fail "the events-bar icon did not open pick-a-box"
keep pick_a_box
tap 360 760
# The green TRIPLE button and the blue COLLECT under it, half a second after the pick.
wait_for 360 370 27ae60 is 16 || fail "the pick showed no TRIPLE button"
wait_for 360 250 2980b9 is 4 || fail "the pick showed no COLLECT button"
keep picked
echo "ok: a box was picked and its amount offered to triple"
tap 360 370
# The video covers the screen in black, then the panel comes back without the TRIPLE button.
read -r tx ty < <(canvas_xy 40 1240)
played=no
for _ in $(seq 1 80); do
    import -window root "$shot" 2>/dev/null
    if [ "$(convert "$shot" -format "%[hex:p{$tx,$ty}]" info: 2>/dev/null | cut -c1-6)" = 000000 ]; then played=yes; fi
    if [ "$played" = yes ] && awk -v m="$(near 360 370 27ae60)" 'BEGIN { exit !(m < 0.05) }' &&
        awk -v m="$(near 360 250 2980b9)" 'BEGIN { exit !(m > 0.25) }'; then
        break
    fi
    sleep 0.25
done
[ "$played" = yes ] || fail "TRIPLE did not start a video"
awk -v m="$(near 360 370 27ae60)" 'BEGIN { exit !(m < 0.05) }' || fail "the TRIPLE button stayed after the video"
keep tripled
echo "ok: the video was watched and tripled the reward"
tap 360 250
wait_for 360 250 2980b9 not 8 || fail "COLLECT did not close the round"
echo "ok: COLLECT closed the round"

quit_from_main_screen "the game did not quit from its prompt"
after=$(printf '%s\n' '{"op":"advance","seconds":0.5}' '{"op":"state"}' '{"op":"quit"}' | headless "$tmp/data" | grep '"state"')
check "the achievement's reward was taken" [ "$(jq '.state.achievements.list[2].rewardAvailable' <<<"$after")" = false ]
check "the round counts for the pick-a-box achievement" \
    [ "$(jq '.state.achievements.list[6].points' <<<"$after")" = 1 ]
check "nothing is owed after the close" [ "$(jq '.state.rewardsOwed.owed | length' <<<"$after")" = 0 ]
exit "$failures"
