#!/usr/bin/env bash
# Plays the three minigames with the mouse in the game window on a virtual X server: opens the card
# box a saved game has due, takes a card and Nice; taps the pinata head box when it drops, bursts the
# pinata with seven taps and collects; merges a new best tier, opens the fight box it drops and wins
# the duel. Screenshots of the card panel, the pinata overlay and the duel panel are checked where
# their parts must show. The boxes are found on the board by their colours (crates may take other
# cells meanwhile). Then the save is read headless: ten gems, one card opening, one fight won.
# The content folder brings the pinata 12 s after start; the ad network does not fill, so the head
# box starts the pinata without a video.
# Set MF_MINIGAMES_SHOTS=DIR to keep the screenshots.
# Usage: minigames_window.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: minigames_window.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool import convert timeout jq
in_virtual_display "$0" "$@"

src=$(cd "$(dirname "$0")/../.." && pwd)
cp -r "$src/content" "$tmp/content"
jq '.Pinata.timer = 12' "$src/content/minigames.json" >"$tmp/content/minigames.json"
clock=(--now "$(date +%Y-%m-%dT%H:%M:%S)" --tz "$(date +%:z)")
headless() {  # headless FOLDER: plays standard input headless on that folder
    SDL_AUDIODRIVER=dummy timeout 20 "$bin" --tutorial 9 --headless --data-dir "$1" --content-dir "$tmp/content" \
        --ads nofill "${clock[@]}" 2>/dev/null
}

# A saved game that reached tier 7 (its card box dropped and was not opened, so the next start drops
# it again), with a pair of tier-7 pieces to merge into tier 8, which drops a fight box.
headless "$tmp/data" >"$tmp/prepare.out" <<'EOF'
{"op":"cheat","spawn":[{"tier":6,"cell":0},{"tier":6,"cell":1}]}
{"op":"advance","seconds":1}
{"op":"drag","from":0,"to":1}
{"op":"advance","seconds":3}
{"op":"click","action":"MinionsManager.OnClick_NewMinionDiscovered"}
{"op":"advance","seconds":3}
{"op":"cheat","spawn":[{"tier":7,"cell":4},{"tier":7,"cell":5}]}
{"op":"advance","seconds":1}
{"op":"state"}
{"op":"quit"}
EOF
grep -q '"ok":false' "$tmp/prepare.out" && fail "preparing the game failed: $(grep '"ok":false' "$tmp/prepare.out")"
before=$(grep '"state"' "$tmp/prepare.out")
[ "$(jq '.state.cards.box != null' <<<"$before")" = true ] || fail "the saved game has no card box"
gems_before=$(jq '.state.TotalGems' <<<"$before")

start_game "$bin" --tutorial 9 --software --data-dir "$tmp/data" --content-dir "$tmp/content" --ads nofill "${clock[@]}"

shot=$tmp/screen.png
keep() {  # keep NAME: the current screenshot under NAME, when asked for
    [ -n "${MF_MINIGAMES_SHOTS:-}" ] && mkdir -p "$MF_MINIGAMES_SHOTS" && cp "$shot" "$MF_MINIGAMES_SHOTS/$1.png"
    return 0
}
grab() { import -window root "$shot" 2>/dev/null; }
tap() {  # tap CANVAS_X CANVAS_Y SECONDS: a click at a canvas point, then a pause for the game
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
    local x y
    read -r x y < <(canvas_xy "$1" "$2")
    xdotool mousemove "$x" "$y" sleep 0.1 click 1 sleep "$3"
}
# Share of a canvas rectangle (x, y of its lower left corner, w, h) drawn in a colour.
share() {
    local x0 y0 x1 y1
    read -r x0 y0 < <(canvas_xy "$1" $(($2 + $4)))
    read -r x1 y1 < <(canvas_xy $(($1 + $3)) "$2")
    convert "$shot" -crop $((x1 - x0))x$((y1 - y0))+$x0+$y0 +repage -fill black -opaque white -fuzz 5% \
        -fill white -opaque "#$5" -fuzz 0 -fill black +opaque white -format "%[fx:mean]" info: 2>/dev/null
}
more_than() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v > t) }'; }
# find_box HEX: waits up to 12 s for a box drawn in that colour on a board cell; sets box_x, box_y
# (canvas units). The phone board: 4 x 5 cells of 132 with 10 between, from (81, 290).
find_box() {
    local c r x y
    for _ in $(seq 1 48); do
        grab
        for r in 0 1 2 3 4; do
            for c in 0 1 2 3; do
                x=$((81 + c * 142 + 36)) y=$((990 - r * 142 - 96))
                if more_than "$(share "$x" "$y" 60 60 "$1")" 0.15; then
                    box_x=$((x + 30)) box_y=$((y + 30))
                    return 0
                fi
            done
        done
        kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
        sleep 0.25
    done
    return 1
}

# --- the card box --------------------------------------------------------------------------------
find_box 8e44ad || fail "the card box the save had due did not drop"
echo "ok: the card box dropped at canvas $box_x,$box_y"
tap "$box_x" "$box_y" 0.8
grab
keep cards_open
# Six card backs (purple) on the dark panel: the top-left and the bottom-right card.
more_than "$(share 150 800 100 60 5b3fa8)" 0.3 || fail "the card panel did not show its cards"
more_than "$(share 462 570 100 60 5b3fa8)" 0.3 || fail "the card panel's last card is missing"
echo "ok: the card box opened a panel of six cards"
tap 204 830 4
grab
keep cards_reveal
# The chosen card, turned and grown, sits at the top; the Nice button (green) under the cards.
more_than "$(share 290 180 140 80 27ae60)" 0.3 || fail "no Nice button after the reveal"
more_than "$(share 150 800 100 60 5b3fa8)" 0.05 && fail "a card back still shows after the reveal"
echo "ok: the tapped card turned over and Nice showed"
tap 360 220 0.8

# --- the pinata ----------------------------------------------------------------------------------
find_box 8e5cc4 || fail "the pinata head box did not drop"
echo "ok: the pinata head box dropped at canvas $box_x,$box_y"
tap "$box_x" "$box_y" 1
for i in 1 2 3; do tap 360 720 0.15; done
grab
keep pinata_taps
# The pinata's caption, gold, over the dark overlay.
more_than "$(share 200 1040 320 60 f6c343)" 0.1 || fail "the pinata overlay did not show its caption"
for i in 4 5 6 7; do tap 360 720 0.15; done
sleep 2.7
grab
keep pinata_cards
# The two cards: the coins card (orange) and the speed card (blue).
more_than "$(share 190 760 80 80 e67e22)" 0.3 || fail "the coins card did not turn over"
more_than "$(share 450 760 80 80 2980b9)" 0.3 || fail "the speed card did not turn over"
echo "ok: seven taps burst the pinata and its two cards turned over"
tap 360 260 0.6
grab
more_than "$(share 190 760 80 80 e67e22)" 0.3 && fail "the collect tap left the cards up"
echo "ok: the collect tap put the cards away"

# --- the knife duel ------------------------------------------------------------------------------
# Cells 4 and 5: the second row's first two cells.
read -r ax ay < <(canvas_xy 147 782)
read -r bx by < <(canvas_xy 289 782)
xdotool mousemove "$ax" "$ay" mousedown 1 sleep 0.1
for k in 1 2 3 4 5 6 7 8; do xdotool mousemove $((ax + (bx - ax) * k / 8)) "$ay" sleep 0.03; done
xdotool mouseup 1
# The discovery panel takes a tap once its animation has played (at double speed now).
sleep 2.5
tap 360 400 0.6
find_box c0392b || fail "the fight box did not drop after tier 8"
echo "ok: the fight box dropped at canvas $box_x,$box_y"
tap "$box_x" "$box_y" 1
grab
keep duel_open
# The throw button (green) and both health bars (green fill) show.
more_than "$(share 300 170 200 80 27ae60)" 0.3 || fail "the duel panel shows no throw button"
echo "ok: the fight box opened the duel"
tap 400 210 1
grab
keep duel_won
# Tier 8 (85 health, 10 a throw) fells enemy 0 (10 health) on the first throw: the win panel's
# reward in gold, its next-fight button green.
more_than "$(share 280 470 160 50 f6c343)" 0.05 || fail "the win panel shows no reward"
more_than "$(share 120 190 200 60 27ae60)" 0.3 || fail "the win panel shows no next-fight button"
echo "ok: one throw won the duel and the panel shows the reward"
tap 510 220 0.6

quit_from_main_screen "Escape and Quit on the main screen did not quit"

state=$(printf '{"op":"advance","seconds":1}\n{"op":"state"}\n{"op":"quit"}\n' | headless "$tmp/data" | sed -n 2p)
check "the pinata paid ten gems" test "$(jq ".state.TotalGems - $gems_before" <<<"$state")" = 10
check "one card box was opened" test "$(jq '.state.cards.count' <<<"$state")" = 1
check "the card box is not due again" test "$(jq '.state.cards.box == null and (.state.cards.dropPending | not)' <<<"$state")" = true
check "one fight was won" test "$(jq '.state.knives.storedEnemy' <<<"$state")" = 1
[ "$failures" -eq 0 ] || fail "$failures checks failed (state: ${state:0:400})"
echo "ok: card box, pinata and duel played with the mouse in the window and paid"
