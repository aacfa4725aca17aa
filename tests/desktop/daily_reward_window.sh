#!/usr/bin/env bash
# Plays the daily reward and the reward boxes in the game window with the mouse on a virtual X
# server: on a board whose best tier is 10, the player opens the daily button, claims the crate and
# closes the panel; a mystery box drops, a tap opens it, its upgrade video is watched to the end and
# the panel is closed; a coin box drops and a tap and COLLECT take its coins. A headless run on the
# same folder then checks what the player got: day 1 claimed and the 24-hour wait running, the
# daily crate and the mystery crate on the board (saved as the tiers they hold) and the coins paid.
# The content folder makes the mystery box come every 3 s and the coin box every 5 s after their countdowns start.
# Usage: daily_reward_window.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: daily_reward_window.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool import convert timeout jq
in_virtual_display "$0" "$@"

src=$(cd "$(dirname "$0")/../.." && pwd)
cp -r "$src/content" "$tmp/content"
jq '.MysteryBox.timer = 3 | .CoinsBox.timer = 5' "$src/content/reward_boxes.json" >"$tmp/content/reward_boxes.json"
clock=(--now "$(date +%Y-%m-%dT%H:%M:%S)" --tz "$(date +%:z)")
headless() {  # headless FOLDER: plays standard input headless on that folder
    SDL_AUDIODRIVER=dummy timeout 60 "$bin" --tutorial 9 --headless --data-dir "$1" --content-dir "$tmp/content" \
        "${clock[@]}" 2>/dev/null
}
# A saved game whose best tier is 10, with two pieces that produce coins.
headless "$tmp/data" >"$tmp/prepare.out" <<'EOF2'
{"op":"cheat","bestTier":10,"spawn":[{"tier":8,"cell":0},{"tier":9,"cell":3}]}
{"op":"advance","seconds":4}
{"op":"quit"}
EOF2
grep -q '"ok":false' "$tmp/prepare.out" && fail "preparing the game failed: $(grep '"ok":false' "$tmp/prepare.out")"
before=$(printf '{"op":"advance","seconds":0.1}\n{"op":"state"}\n' | headless "$tmp/probe" | sed -n 2p)

start_game "$bin" --tutorial 9 --software --data-dir "$tmp/data" --content-dir "$tmp/content"
shot=$tmp/screen.png
share_near() {  # share_near X Y RGB SIZE: the share of a colour within a square around a point
    # White parts of a picture (the mystery box's question mark) must not count as the colour.
    convert "$shot" -crop "$4x$4+$(($1 - $4 / 2))+$(($2 - $4 / 2))" +repage -fuzz 6% -fill black -opaque white \
        -fill white -opaque "#$3" -fill black +opaque white -format "%[fx:mean]" info: 2>/dev/null
}
box_cell() {  # box_cell RGB: the screen point of a phone board cell showing that colour, or nothing
    local cx cy px py
    for cy in 924 782 640 498; do
        for cx in 147 289 431 573; do
            read -r px py < <(canvas_xy "$cx" "$cy")
            if awk -v m="$(share_near "$px" "$py" "$1" 40)" 'BEGIN { exit !(m > 0.15) }'; then
                echo "$px $py"
                return
            fi
        done
    done
}
wait_box() {  # wait_box RGB: waits for a box of that colour and prints where it is
    local bx by
    for _ in $(seq 1 60); do
        import -window root "$shot" 2>/dev/null
        read -r bx by < <(box_cell "$1")
        if [ -n "${bx:-}" ]; then echo "$bx $by"; return 0; fi
        kill -0 "$game_pid" 2>/dev/null || return 1
        sleep 0.25
    done
    return 1
}
at() { canvas_xy "$1" "$2"; }
read -r dtx dty < <(canvas_xy 40 1240)
wait_video() {  # waits for a video to start (the overlay's black) and then to end
    local seen=no
    for _ in $(seq 1 20); do
        import -window root "$shot" 2>/dev/null
        [ "$(convert "$shot" -format "%[hex:p{$dtx,$dty}]" info: | cut -c1-6)" = 000000 ] && { seen=yes; break; }
        sleep 0.2
    done
    [ "$seen" = yes ] || return 1
    for _ in $(seq 1 80); do
        import -window root "$shot" 2>/dev/null
        [ "$(convert "$shot" -format "%[hex:p{$dtx,$dty}]" info: | cut -c1-6)" != 000000 ] && return 0
        sleep 0.25
    done
    return 1
}

# The daily button shows 3 s after the start; the claim drops the crate and the wait begins.
sleep 3.5
tap $(at 551 1026) 0.6
tap $(at 360 320) 0.8
import -window root "$shot" 2>/dev/null
read -r clx cly < <(at 360 620)
check "the panel shows the wait's clock in gold" \
    awk -v m="$(share_near "$clx" "$cly" F6C343 60)" 'BEGIN { exit !(m > 0.05) }'
tap $(at 630 1030) 0.5

# The mystery box (purple): its panel, the upgrade video to its end, the close.
read -r mx my < <(wait_box 6C3483) || fail "no mystery box dropped onto the board"
echo "ok: a mystery box is on the board"
tap "$mx" "$my" 1.3
tap $(at 360 520) 0
wait_video || fail "the upgrade button started no video, or it never ended"
echo "ok: the upgrade video played to its end"
sleep 0.8
tap $(at 360 340) 0.8

# The coin box (green): its panel and COLLECT.
read -r cx cy < <(wait_box 1E8449) || fail "no coin box dropped onto the board"
echo "ok: a coin box is on the board"
tap "$cx" "$cy" 0.8
tap $(at 360 430) 0.8
quit_from_main_screen "Escape and Quit on the main screen did not quit"

state=$(printf '{"op":"advance","seconds":4}\n{"op":"state"}\n{"op":"quit"}\n' | headless "$tmp/data" | sed -n 2p)
check "day 1 is claimed and its wait runs" \
    test "$(jq '.state.dailyReward.currentDay == 1 and .state.dailyReward.waiting' <<<"$state")" = true
check "the daily crate landed: a weapon of tier 10 on the board" \
    test "$(jq '[.state.cells[].item | select(. != null and .tier == 10)] | length' <<<"$state")" -ge 1
check "the mystery crate landed: a weapon of tier 5 or 6 on the board" \
    test "$(jq '[.state.cells[].item | select(. != null and (.tier == 5 or .tier == 6))] | length' <<<"$state")" -ge 1
check "nothing is owed any more" test "$(jq '.state.rewardBoxes.cratesOwed | length' <<<"$state")" = 0
check "the coin box paid" test "$(jq '.state.TotalCoins' <<<"$state" | cut -d. -f1)" -gt \
    "$(jq '.state.TotalCoins' <<<"$before" | cut -d. -f1)"
[ "$failures" -eq 0 ] || fail "$failures checks failed (state: ${state:0:600})"
echo "ok: claimed the daily crate, upgraded a mystery weapon and took a coin box, all with the mouse"
