#!/usr/bin/env bash
# A first-time player in the game window, with the mouse on a virtual X server, touching only the
# tutorial's Next buttons and the pieces: the welcome's Next puts two pieces on the board, a drag
# merges them, the discovery panel closes by itself, the animation panel's Next hands the game over.
# Screenshots show the top bar hidden on the welcome and shown after the hand-over; a headless run on
# the same folder then reads the finished tutorial. Where each button is comes from the game itself
# (the `widget` op's rect). With MF_SHOTS_DIR set the screenshots are kept there.
# Usage: tutorial_window.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: tutorial_window.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool import convert timeout jq
in_virtual_display "$0" "$@"

clock=(--now "$(date +%Y-%m-%dT%H:%M:%S)" --tz "$(date +%:z)")
headless() {  # headless FOLDER: plays standard input headless on that folder, as a new player
    SDL_AUDIODRIVER=dummy timeout 60 "$bin" --headless --data-dir "$1" "${clock[@]}" 2>/dev/null
}

# Where the welcome's Next, the two pieces' cells and the animation panel's Next are, played
# headless on a folder of its own.
headless "$tmp/probe" >"$tmp/probe.out" <<'EOF2'
{"op":"advance","seconds":1.5}
{"op":"widget","path":"Canvas/Tutorial/WelcomeMessage/NextButton"}
{"op":"click","action":"TutorialManager.OnClick_Next"}
{"op":"advance","seconds":2}
{"op":"widget","path":"Canvas/Map/Cell_1"}
{"op":"widget","path":"Canvas/Map/Cell_2"}
{"op":"widget","path":"Canvas/AnimationPanel/Box/NextButton"}
{"op":"quit"}
EOF2

start_game "$bin" --software --data-dir "$tmp/data" "${clock[@]}"
read -r next_x next_y < <(centre 2)
# A resting piece sits 20 units above its cell's centre.
read -r from_x from_y < <(centre 5 20)
read -r to_x to_y < <(centre 6 20)
read -r film_x film_y < <(centre 7)
# A point inside the animation panel's green Next, beside its label.
read -r green_x green_y < <(canvas_xy $(sed -n 7p "$tmp/probe.out" | jq -r '.rect | "\(.x + 20) \(.y + .h / 2)"'))
read -r top_x top_y < <(canvas_xy 8 1272)
read -r side_x side_y < <(canvas_xy 40 640)

shot=$tmp/screen.png
keep() {  # keep NAME: keeps the last screenshot under MF_SHOTS_DIR when it is set
    if [ -n "${MF_SHOTS_DIR:-}" ]; then mkdir -p "$MF_SHOTS_DIR" && cp "$shot" "$MF_SHOTS_DIR/$1.png"; fi
}
snap() { import -window root "$shot" 2>/dev/null; keep "$1"; }
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6; }
background=1D2B3A

sleep 1.5
snap 1_welcome
check "the top bar waits for the hand-over" [ "$(pixel "$top_x" "$top_y")" = "$background" ]
tap "$next_x" "$next_y" 2
snap 2_pieces
check "the board is clear to play" [ "$(pixel "$side_x" "$side_y")" = "$background" ]
# The drag: press on the first piece, move over to its twin in small steps, let go.
xdotool mousemove "$from_x" "$from_y" sleep 0.1 mousedown 1 sleep 0.1
for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove "$((from_x + (to_x - from_x) * i / 8))" "$((from_y + (to_y - from_y) * i / 8))" sleep 0.05
done
xdotool mouseup 1
sleep 1
snap 3_merged
# Long before the pieces would merge by themselves (10 s): the drag merged them.
check "the drag merged the pieces: the discovery panel dims the screen" \
    [ "$(pixel "$side_x" "$side_y")" != "$background" ]
# The discovery panel closes by itself (about 6.5 s after the merge); the animation panel opens a
# second later and shows its Next 6 s after that.
tries=0
until snap 4_animation && [ "$(pixel "$green_x" "$green_y")" = 27AE60 ]; do
    tries=$((tries + 1))
    [ $tries -lt 60 ] || fail "the animation panel's Next did not show within 30 s of the merge"
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
    sleep 0.5
done
tap "$film_x" "$film_y" 2
snap 5_handed_over
check "the top bar shows after the hand-over" [ "$(pixel "$top_x" "$top_y")" != "$background" ]
quit_from_main_screen "Escape and Quit on the main screen did not quit"

state=$(printf '{"op":"advance","seconds":3}\n{"op":"state"}\n{"op":"quit"}\n' | headless "$tmp/data" | sed -n 2p)
check "the tutorial is finished" test "$(jq '.state.tutorial.step' <<<"$state")" = 9
check "the simple version's groups were shown" test "$(jq '.state.simpleVersion.activated' <<<"$state")" = true
check "the player's merge made the tier-2 piece" \
    test "$(jq '[.state.cells[].item | select(. != null and .kind == "piece") | .tier] | max' <<<"$state")" = 1
[ "$failures" -eq 0 ] || fail "$failures checks failed (state: ${state:0:400})"
echo "ok: a new player was guided from the welcome to the hand-over in the window"
