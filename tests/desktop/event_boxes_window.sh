#!/usr/bin/env bash
# Opens the game window on a virtual X server with a player of a later run, watches the disco bomb's
# box drop onto the board, taps it with the mouse, watches the video to its end, closes the panel
# that tells the reward and sees the disco rays over the board; then the round booster's badge
# slides in, a tap watches its video and the speed booster's timer shows in the events bar. The
# content folder makes the disco box come a second after its start and the round booster 12 s after
# its countdown starts.
# Usage: event_boxes_window.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: event_boxes_window.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool import convert timeout jq
in_virtual_display "$0" "$@"

src=$(cd "$(dirname "$0")/../.." && pwd)
cp -r "$src/content" "$tmp/content"
jq '.DiscoBombSpawner.Frequency = 1 | .BoxesSpawner.SimpleVersionRoundBoostersFrequency = 12 |
    .WeaponsBoxSpawner.FirstDropTime = 600 | .WeaponsBoxSpawner.Frequency = 600' \
    "$src/content/event_boxes.json" >"$tmp/content/event_boxes.json"
# A saved game with gold (a player of a later run: the boxes' countdowns start at once), saved just
# now. Its pieces are red, so the pink of the disco box is the only one on the screen.
printf '%s\n' '{"op":"cheat","gold":1,"spawn":{"tier":0,"cell":5}}' '{"op":"advance","seconds":4}' '{"op":"quit"}' | SDL_AUDIODRIVER=dummy timeout 30 "$bin" --tutorial 9 --headless --data-dir "$tmp/data" \
    --content-dir "$tmp/content" --now "$(date +%Y-%m-%dT%H:%M:%S)" --tz "$(date +%:z)" >/dev/null 2>&1

start_game "$bin" --tutorial 9 --software --data-dir "$tmp/data" --content-dir "$tmp/content"

shot=$tmp/screen.png
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6; }
# The share of a colour within a square of `size` pixels around a point.
share_near() {
    convert "$shot" -crop "$4x$4+$(($1 - $4 / 2))+$(($2 - $4 / 2))" +repage -fuzz 6% -fill white -opaque "#$3" \
        -fill black +opaque white -format "%[fx:mean]" info: 2>/dev/null
}
# The screen point of the phone board's cell holding the disco box (its pink), or nothing.
disco_cell() {
    local cx cy px py
    for cy in 924 782 640 498; do
        for cx in 147 289 431 573; do
            read -r px py < <(canvas_xy "$cx" "$cy")
            if awk -v m="$(share_near "$px" "$py" E84393 40)" 'BEGIN { exit !(m > 0.2) }'; then
                echo "$px $py"
                return
            fi
        done
    done
}
wait_black() {
    for _ in $(seq 1 20); do
        import -window root "$shot" 2>/dev/null
        [ "$(pixel "$tx" "$ty")" = 000000 ] && return 0
        sleep 0.2
    done
    return 1
}
# The video's black and the confirmation's OK button (as the other window tests find them).
read -r tx ty < <(canvas_xy 40 1240)
read -r ox oy < <(canvas_xy 360 440)

# Samples of the background around the board before the disco: the rays change them.
import -window root "$shot" 2>/dev/null
samples=()
for p in "40 900" "40 700" "40 500" "40 360" "680 560" "680 420" "680 340" "20 1000"; do
    read -r sx sy < <(canvas_xy $p)
    samples+=("$sx $sy $(pixel "$sx" "$sy")")
done

# The disco box (pink) drops onto the board.
found=no
for _ in $(seq 1 40); do
    import -window root "$shot" 2>/dev/null
    read -r bx by < <(disco_cell)
    if [ -n "${bx:-}" ]; then found=yes; break; fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
    sleep 0.25
done
[ "$found" = yes ] || fail "no disco box dropped onto the board"
echo "ok: the disco bomb's box is on the board"
sleep 0.6
xdotool mousemove "$bx" "$by" sleep 0.1 click 1
wait_black || fail "a tap on the disco box did not start a video"
echo "ok: the tap started a video"
told=no
for _ in $(seq 1 40); do
    import -window root "$shot" 2>/dev/null
    if [ "$(pixel "$tx" "$ty")" != 000000 ] && [ "$(pixel "$ox" "$oy")" = 27AE60 ]; then told=yes; break; fi
    sleep 0.25
done
[ "$told" = yes ] || fail "no panel told what the disco bomb gives"
sleep 0.6
xdotool mousemove "$ox" "$oy" sleep 0.1 click 1
sleep 1
import -window root "$shot" 2>/dev/null
changed=0
for s in "${samples[@]}"; do
    read -r sx sy before <<<"$s"
    [ "$(pixel "$sx" "$sy")" != "$before" ] && changed=$((changed + 1))
done
[ "$changed" -ge 2 ] || fail "no disco rays over the board after the panel closed ($changed samples changed)"
echo "ok: the disco rays turn over the board"

# The round booster's badge slides in beside the board with its purple speed ring.
read -r rx ry < <(canvas_xy 680 724)
badge=no
for _ in $(seq 1 80); do
    import -window root "$shot" 2>/dev/null
    if awk -v m="$(share_near "$rx" "$ry" 8E44AD 40)" 'BEGIN { exit !(m > 0.05) }'; then badge=yes; break; fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
    sleep 0.25
done
[ "$badge" = yes ] || fail "the round booster's badge did not slide in"
echo "ok: the round booster's badge slid in"
sleep 0.6
xdotool mousemove "$rx" "$ry" sleep 0.1 click 1
wait_black || fail "a tap on the badge did not start a video"
echo "ok: the badge's tap started a video"
# After the video the speed booster's timer shows in the events bar (its yellow bolt).
read -r ex ey < <(canvas_xy 40 1080)
running=no
for _ in $(seq 1 40); do
    import -window root "$shot" 2>/dev/null
    if [ "$(pixel "$tx" "$ty")" != 000000 ] &&
        awk -v m="$(share_near "$ex" "$ey" FFD23C 30)" 'BEGIN { exit !(m > 0.03) }'; then
        running=yes
        break
    fi
    sleep 0.25
done
[ "$running" = yes ] || fail "no speed booster timer after the badge's video"
echo "ok: the speed booster runs with its timer in the events bar"
