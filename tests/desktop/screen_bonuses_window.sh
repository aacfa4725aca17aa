#!/usr/bin/env bash
# Opens the game window on a virtual X server with a player past tier 6, claims the free coins from
# the right column's button, then opens the first locked cell with one video from its cover's
# WATCH button, all with the mouse.
# Usage: screen_bonuses_window.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: screen_bonuses_window.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool import convert timeout
in_virtual_display "$0" "$@"

# A saved game past tier 6 (crates of tier 8), saved just now, with pieces on the board.
printf '%s\n' '{"op":"cheat","tutorial":9,"upgrade":{"key":"UpgradeBetterBoxesLevel","level":7}}' \
    '{"op":"advance","seconds":3.5}' '{"op":"click","action":"MinionsManager.OnClick_NewMinionDiscovered"}' \
    '{"op":"advance","seconds":10}' '{"op":"quit"}' |
    SDL_AUDIODRIVER=dummy timeout 30 "$bin" --headless --data-dir "$tmp/data" \
        --now "$(date +%Y-%m-%dT%H:%M:%S)" --tz "$(date +%:z)" >/dev/null 2>&1

start_game "$bin" --software --data-dir "$tmp/data"

shot=$tmp/screen.png
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6; }
# Share of a 16 x 16 patch around a point within a few per cent of a colour (text and shading
# inside a button leave the rest).
near() {
    convert "$shot" -crop 16x16+$(($1 - 8))+$(($2 - 8)) +repage -fuzz 8% -fill white -opaque "#$3" \
        -fill black +opaque white -format "%[fx:mean]" info: 2>/dev/null
}
# wait_for X Y COLOUR is|not TRIES: screenshots until the patch shows the colour (or no longer does).
wait_for() {
    local x=$1 y=$2 colour=$3 how=$4 tries=$5
    for _ in $(seq 1 "$tries"); do
        import -window root "$shot" 2>/dev/null
        local m
        m=$(near "$x" "$y" "$colour")
        if [ "$how" = is ] && awk -v m="$m" 'BEGIN { exit !(m > 0.25) }'; then return 0; fi
        if [ "$how" = not ] && awk -v m="$m" 'BEGIN { exit !(m < 0.05) }'; then return 0; fi
        kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
        sleep 0.25
    done
    return 1
}

# The free-coins button (right column, first slot) shows 3 s after start.
read -r fx fy < <(canvas_xy 680 940)
read -r cx cy < <(canvas_xy 240 390)
sleep 3.5
xdotool mousemove "$fx" "$fy" sleep 0.1 click 1
wait_for "$cx" "$cy" 27AE60 is 20 || fail "the free-coins button did not open its panel with a green CLAIM"
echo "ok: the free-coins panel offers its coins"
xdotool mousemove "$cx" "$cy" sleep 0.1 click 1
wait_for "$cx" "$cy" 27AE60 not 8 || fail "CLAIM did not take the coins"
# The bar of the two-hour wait shows where the offer was.
read -r bx by < <(canvas_xy 360 550)
wait_for "$bx" "$by" 3FB8F0 is 8 || fail "no two-hour wait after the claim"
echo "ok: CLAIM paid and the two-hour wait runs"
read -r xx xy < <(canvas_xy 620 900)
xdotool mousemove "$xx" "$xy" sleep 0.1 click 1
sleep 0.5

# The first locked cell (cell 16, bottom left of the board) and its WATCH button.
read -r wx wy < <(canvas_xy 100 308)
wait_for "$wx" "$wy" E67E22 is 20 || fail "the first locked cell shows no orange WATCH button"
xdotool mousemove "$wx" "$wy" sleep 0.1 click 1
read -r tx ty < <(canvas_xy 40 1240)
# The video covers the screen in black.
playing=no
for _ in $(seq 1 20); do
    import -window root "$shot" 2>/dev/null
    [ "$(pixel "$tx" "$ty")" = 000000 ] && { playing=yes; break; }
    sleep 0.2
done
[ "$playing" = yes ] || fail "WATCH did not start a video"
echo "ok: WATCH started a video"
read -r ox oy < <(canvas_xy 360 440)
for _ in $(seq 1 40); do
    import -window root "$shot" 2>/dev/null
    if [ "$(pixel "$tx" "$ty")" != 000000 ] && [ "$(pixel "$ox" "$oy")" = 27AE60 ]; then break; fi
    sleep 0.25
done
[ "$(pixel "$ox" "$oy")" = 27AE60 ] || fail "no panel told the cell's count after the video"
sleep 0.6
xdotool mousemove "$ox" "$oy" sleep 0.1 click 1
sleep 0.5
wait_for "$wx" "$wy" E67E22 not 8 || fail "the first locked cell is still under its cover"
# The second cell keeps its cover (1/2).
read -r sx sy < <(canvas_xy 242 308)
wait_for "$sx" "$sy" E67E22 is 1 || fail "the second locked cell lost its cover after one video"
echo "ok: one video opened the first locked cell; the second keeps its cover"
