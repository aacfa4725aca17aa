#!/usr/bin/env bash
# Plays the tickets in the game window with the mouse on a virtual X server: on a board that has
# reached tier 4 and holds one ticket, the player opens the tickets entry, claims 5 tickets and
# takes them with "Nice", turns the magnet on and closes the panel while equal pieces merge by
# themselves, then spends 5 tickets on fast forward and closes its result; Escape closes the panel
# and quits. A headless run on the same folder then checks what the player got: no tickets left,
# the claim cooling down, the magnet still running, the pair of tier-1 pieces merged and the lump
# of coins in the wallet. Where each button is comes from the game itself (the `widget` op's rect).
# Usage: tickets_window.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: tickets_window.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool timeout jq
in_virtual_display "$0" "$@"

# The headless runs use the wall clock's time and zone, so the window finds no time away.
clock=(--now "$(date +%Y-%m-%dT%H:%M:%S)" --tz "$(date +%:z)")
headless() {  # headless FOLDER: plays standard input headless on that folder
    SDL_AUDIODRIVER=dummy timeout 60 "$bin" --tutorial 9 --headless --data-dir "$1" "${clock[@]}" 2>/dev/null
}

# The board: two tier-3 pieces merged into tier 4 (the entry shows from then on), a pair of tier-1
# and a pair of tier-2 pieces for the magnet, one ticket.
headless "$tmp/data" >"$tmp/prepare.out" <<'EOF'
{"op":"cheat","spawn":[{"tier":3,"cell":0},{"tier":3,"cell":1}]}
{"op":"advance","seconds":1}
{"op":"drag","from":0,"to":1}
{"op":"advance","seconds":2}
{"op":"click","action":"MinionsManager.OnClick_NewMinionDiscovered"}
{"op":"cheat","spawn":[{"tier":1,"cell":4},{"tier":1,"cell":6},{"tier":2,"cell":9},{"tier":2,"cell":14}],"tickets":1}
{"op":"advance","seconds":2}
{"op":"quit"}
EOF
grep -q '"ok":false' "$tmp/prepare.out" && fail "preparing the board failed: $(grep '"ok":false' "$tmp/prepare.out")"

# The buttons' centres in canvas units, found by playing the same steps headless on a copy.
cp -r "$tmp/data" "$tmp/probe"
headless "$tmp/probe" >"$tmp/probe.out" <<'EOF'
{"op":"advance","seconds":2}
{"op":"widget","path":"Canvas/ticketsButton"}
{"op":"click","action":"Tickets.OnClick_Open"}
{"op":"widget","path":"Canvas/TicketsPanel/Box/ClaimRow/claimTicketButton"}
{"op":"widget","path":"Canvas/TicketsPanel/Box/MagnetRow/MagnetMergeButton"}
{"op":"widget","path":"Canvas/TicketsPanel/Box/FastForwardRow/FastForwardButton"}
{"op":"widget","path":"Canvas/TicketsPanel/Box/CloseButton"}
{"op":"widget","path":"Canvas/watchedPanelResult/NiceButton"}
{"op":"widget","path":"Canvas/FastForwardSpendPanel/Box/buyButton"}
{"op":"widget","path":"Canvas/FastForwardResultPanel/Box/NiceButton"}
{"op":"quit"}
EOF

start_game "$bin" --tutorial 9 --software --data-dir "$tmp/data"
read -r entry_x entry_y < <(centre 2)
read -r claim_x claim_y < <(centre 4)
read -r magnet_x magnet_y < <(centre 5)
read -r forward_x forward_y < <(centre 6)
read -r close_x close_y < <(centre 7)
read -r nice_x nice_y < <(centre 8)
read -r buy_x buy_y < <(centre 9)
read -r result_x result_y < <(centre 10)

# The save's board lands and the bottom controls rise in the first seconds.
sleep 3
tap "$entry_x" "$entry_y" 0.5
tap "$claim_x" "$claim_y" 1
tap "$nice_x" "$nice_y" 2
tap "$magnet_x" "$magnet_y" 0.3
tap "$close_x" "$close_y" 0.3
# The magnet's first try comes 3 s after it starts and merges 0.85 s later; two pairs wait.
sleep 6
tap "$entry_x" "$entry_y" 0.5
tap "$forward_x" "$forward_y" 0.5
tap "$buy_x" "$buy_y" 0.8
tap "$result_x" "$result_y" 0.5
xdotool key --window "$wid" Escape
sleep 0.5
quit_from_main_screen "Escape and Quit on the main screen did not quit"

state=$(printf '{"op":"advance","seconds":1.5}\n{"op":"state"}\n{"op":"quit"}\n' | headless "$tmp/data" | sed -n 2p)
check "the five claimed tickets and the one held were spent on the magnet and fast forward" \
    test "$(jq '.state.tickets' <<<"$state")" = 0
check "the claim is cooling down" test "$(jq '.state.claimAvailable' <<<"$state")" = false
check "the magnet is still running" test "$(jq '.state.magnet.active' <<<"$state")" = true
check "the tier-1 pair merged by itself" test "$(jq '.state.cells[4].item.tier // -1' <<<"$state")" != 1
check "fast forward paid its lump of coins" \
    test "$(jq '.state.TotalCoins > 1000000' <<<"$state")" = true
[ "$failures" -eq 0 ] || fail "$failures checks failed (state: ${state:0:400})"
echo "ok: claimed, magnet merged, fast forward paid, all with the mouse in the window"
