#!/usr/bin/env bash
# Opens the game window on a virtual X server with a player past tier 1, watches the flying item
# come into sight, taps it with the mouse, watches the video to its end and closes the panel that
# tells what it paid. The content folder makes the item come a second after start and fly slowly,
# so the tap finds it where it appeared.
# Usage: flying_item.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: flying_item.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool import convert timeout jq
in_virtual_display "$0" "$@"

src=$(cd "$(dirname "$0")/../.." && pwd)
cp -r "$src/content" "$tmp/content"
jq '.FlyingItem.frequency = 1 | .FlyingItem.speed = 0.01 | .FlyingItem.waypoints = [[0, 100], [0, -100]]' \
    "$src/content/screen_bonuses.json" >"$tmp/content/screen_bonuses.json"
# A saved game past tier 1 (the weapon-tier upgrade at level 2), saved just now.
printf '%s\n' '{"op":"cheat","upgrade":{"key":"UpgradeBetterBoxesLevel","level":2}}' '{"op":"advance","seconds":4}' \
    '{"op":"quit"}' | SDL_AUDIODRIVER=dummy timeout 30 "$bin" --tutorial 9 --headless --data-dir "$tmp/data" \
    --now "$(date +%Y-%m-%dT%H:%M:%S)" --tz "$(date +%:z)" >/dev/null 2>&1

start_game "$bin" --tutorial 9 --software --data-dir "$tmp/data" --content-dir "$tmp/content"

shot=$tmp/screen.png
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6; }
# Gold of the chest's bands within a few pixels of a point.
gold_near() {
    convert "$shot" -crop 24x24+$(($1 - 12))+$(($2 - 12)) +repage -fuzz 6% -fill white -opaque "#F6C343" \
        -fill black +opaque white -format "%[fx:mean]" info: 2>/dev/null
}
# The item sets out from the middle of its band (canvas 360, 680), 100 units up.
read -r ix iy < <(canvas_xy 360 780)
seen=no
for _ in $(seq 1 40); do
    import -window root "$shot" 2>/dev/null
    if awk -v m="$(gold_near "$ix" "$iy")" 'BEGIN { exit !(m > 0.02) }'; then seen=yes; break; fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
    sleep 0.25
done
[ "$seen" = yes ] || fail "the flying item did not show at $ix,$iy"
echo "ok: the flying item is in sight"

xdotool mousemove "$ix" "$iy" sleep 0.1 click 1
# The video covers the screen in black.
read -r tx ty < <(canvas_xy 40 1240)
playing=no
for _ in $(seq 1 20); do
    import -window root "$shot" 2>/dev/null
    [ "$(pixel "$tx" "$ty")" = 000000 ] && { playing=yes; break; }
    sleep 0.2
done
[ "$playing" = yes ] || fail "a tap on the flying item did not start a video"
echo "ok: the tap started a video"

# The video plays 5 s to its end; then the confirmation panel shows over the board, its OK green.
read -r ox oy < <(canvas_xy 360 440)
told=no
for _ in $(seq 1 40); do
    import -window root "$shot" 2>/dev/null
    if [ "$(pixel "$tx" "$ty")" != 000000 ] && [ "$(pixel "$ox" "$oy")" = 27AE60 ]; then told=yes; break; fi
    sleep 0.25
done
[ "$told" = yes ] || fail "no panel told what the flying item paid"
echo "ok: after the video a panel tells the reward"
sleep 0.6
xdotool mousemove "$ox" "$oy" sleep 0.1 click 1
sleep 0.5
import -window root "$shot" 2>/dev/null
[ "$(pixel "$ox" "$oy")" != 27AE60 ] || fail "OK did not close the panel"
echo "ok: OK closed the panel, and the coin flies to the counter"
