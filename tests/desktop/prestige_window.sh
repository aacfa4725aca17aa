#!/usr/bin/env bash
# Plays the upgrade prestige in the game window on a virtual X server, with real mouse clicks: a
# saved game has the weapon-tier and profit upgrades at level 4 and the speed upgrade at 3, and a
# piece on cell 5. Buying the speed upgrade's next level shows the prestige button beside the board;
# it opens the panel; its video plays to the end, the celebration covers the screen, and once it is
# tapped away the board is empty: the piece's cell looks like any empty cell.
# Where the controls are comes from the game itself (the headless `widget` op's canvas rects).
# Usage: prestige_window.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: prestige_window.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool import convert timeout jq
in_virtual_display "$0" "$@"

# The saved game. Its clock runs ahead of the window's, so the window sees no time away (and no
# welcome-back panel in front of the buttons).
speed=Canvas/bottomElementsRT/UpgradeShortcuts/fasterWeapons/fasterBoxesLevelButton
probe=$(
    cat <<EOF | SDL_AUDIODRIVER=dummy timeout 30 "$bin" --tutorial 9 --headless --data-dir "$tmp/data" --now 2031-01-01T12:00:00 2>/dev/null
{"op":"advance","seconds":3}
{"op":"cheat","coins":1000000,"spawn":{"tier":5,"cell":5},"upgrade":[{"key":"UpgradeFasterBoxesLevel","level":3},{"key":"UpgradeBetterBoxesLevel","level":4},{"key":"UpgradeProfitLevel","level":4}]}
{"op":"advance","seconds":2}
{"op":"background"}
{"op":"widget","path":"$speed"}
{"op":"widget","name":"UpgradePrestigeButton"}
{"op":"widget","path":"Canvas/UpgradePrestigePanel/Box/WatchButton"}
{"op":"widget","path":"Canvas/Map/Cell_5"}
{"op":"widget","path":"Canvas/Map/Cell_6"}
{"op":"quit"}
EOF
)
centre() { sed -n "$1p" <<<"$probe" | jq -r 'select(.ok) | .rect | "\(.x + .w / 2) \(.y + .h / 2)"'; }
read -r speed_x speed_y < <(centre 5)
read -r button_x button_y < <(centre 6)
read -r watch_x watch_y < <(centre 7)
read -r piece_x piece_y < <(centre 8)
read -r empty_x empty_y < <(centre 9)
[ -n "${empty_y:-}" ] || fail "the game did not say where its controls are: $probe"

start_game "$bin" --tutorial 9 --software --data-dir "$tmp/data"

shot=$tmp/screen.png
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6; }
# The mean colour of a 30 x 30 box around a screen point, where a resting piece shows on its cell.
cell_look() { convert "$shot" -crop "30x30+$(($1 - 15))+$(($2 - 15))" -scale 1x1\! -format "%[hex:p{0,0}]" info: 2>/dev/null | cut -c1-6; }
screen_xy() { canvas_xy "$1" "$2"; }
read -r bx by < <(screen_xy "$button_x" "$button_y")
# A resting piece sits 20 units above its cell's centre.
read -r px py < <(screen_xy "$piece_x" "$(awk -v y="$piece_y" 'BEGIN { print y + 20 }')")
read -r ex ey < <(screen_xy "$empty_x" "$(awk -v y="$empty_y" 'BEGIN { print y + 20 }')")
read -r gx gy < <(screen_xy 40 640)
background=1D2B3A
# wait_until CONDITION: takes screenshots until the shell condition holds (5 s at most).
wait_until() {
    local tries=0
    while [ $tries -lt 25 ]; do
        import -window root "$shot" 2>/dev/null
        if eval "$1"; then return 0; fi
        kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
        sleep 0.2
        tries=$((tries + 1))
    done
    return 1
}
click() {
    read -r x y < <(screen_xy "$1" "$2")
    xdotool mousemove "$x" "$y" sleep 0.1 click 1
}

wait_until '[ "$(pixel "$gx" "$gy")" = "$background" ]' || fail "the main screen did not show"
sleep 1.5
check "the piece shows on its cell" [ "$(cell_look "$px" "$py")" != "$(cell_look "$ex" "$ey")" ]
check "no prestige button before the purchase" [ "$(pixel "$bx" "$by")" = "$background" ]

click "$speed_x" "$speed_y"
wait_until '[ "$(pixel "$bx" "$by")" != "$background" ]' || fail "buying the speed level showed no prestige button"
echo "ok: the fourth speed level brings the prestige button"

click "$button_x" "$button_y"
wait_until '[ "$(pixel "$gx" "$gy")" != "$background" ]' || fail "the prestige button opened no panel"
echo "ok: the prestige panel opened"

# The video loads in a second and plays for five; the celebration may be tapped away a second later.
click "$watch_x" "$watch_y"
sleep 7.5
import -window root "$shot" 2>/dev/null
check "the celebration covers the board" [ "$(pixel "$gx" "$gy")" != "$background" ]
click 360 640
wait_until '[ "$(pixel "$gx" "$gy")" = "$background" ]' || fail "the celebration did not go"
check "the prestige emptied the piece's cell" [ "$(cell_look "$px" "$py")" = "$(cell_look "$ex" "$ey")" ]
check "no prestige button after the prestige" [ "$(pixel "$bx" "$by")" = "$background" ]

quit_from_main_screen "Escape and Quit on the main screen did not quit"
[ "$failures" -eq 0 ] || fail "$failures checks failed"
echo "ok: the prestige played in the window"
