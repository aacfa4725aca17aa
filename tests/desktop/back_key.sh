#!/usr/bin/env bash
# Opens the game window on a virtual X server, taps SHOP with the mouse and presses Escape: the
# shop closes and the game keeps running. A second Escape on the main screen asks before quitting;
# the prompt's Quit ends the game with status 0.
# Where SHOP is comes from the game itself (the headless `widget` op's canvas rect), once the
# bottom controls have risen.
# Usage: back_key.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: back_key.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool import convert timeout jq
in_virtual_display "$0" "$@"

# The centre of the SHOP button in canvas units (y from the bottom), 2 s after start.
shop_rect=$(printf '{"op":"advance","seconds":2}\n{"op":"widget","name":"ShopButton"}\n{"op":"quit"}\n' |
    SDL_AUDIODRIVER=dummy timeout 30 "$bin" --tutorial 9 --headless --data-dir "$tmp/probe" 2>/dev/null | sed -n 2p)
read -r sx sy < <(jq -r 'select(.ok) | .rect | "\(.x + .w / 2) \(.y + .h / 2)"' <<<"$shop_rect")
[ -n "${sy:-}" ] || fail "the game did not say where SHOP is: $shop_rect"

start_game "$bin" --tutorial 9 --software --data-dir "$tmp/data"

shot=$tmp/screen.png
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6; }
# A point left of the board: the main screen's background there, the shop's list while the shop is up.
read -r gx gy < <(canvas_xy 40 640)
background=1D2B3A
c=""
wait_for_gap() {  # wait_for_gap yes|no: until the gap shows the background (yes) or not (no)
    local tries=0
    while [ $tries -lt 25 ]; do
        import -window root "$shot" 2>/dev/null
        c=$(pixel "$gx" "$gy")
        if [ "$1" = yes ] && [ "$c" = "$background" ]; then return 0; fi
        if [ "$1" = no ] && [ -n "$c" ] && [ "$c" != "$background" ]; then return 0; fi
        kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
        sleep 0.2
        tries=$((tries + 1))
    done
    return 1
}

wait_for_gap yes || fail "the main screen did not show (the gap at $gx,$gy is $c)"
# The bottom controls rise during the first second.
sleep 1.5
read -r bx by < <(canvas_xy "$sx" "$sy")
opened=no
for _ in $(seq 1 5); do
    xdotool mousemove "$bx" "$by" sleep 0.1 click 1
    if wait_for_gap no; then opened=yes; break; fi
done
[ "$opened" = yes ] || fail "a click on SHOP at $bx,$by did not open the shop"

xdotool key --window "$wid" Escape
wait_for_gap yes || fail "Escape did not close the shop (the gap shows $c)"
kill -0 "$game_pid" 2>/dev/null || fail "Escape with the shop open quit the game"

quit_from_main_screen "Escape and Quit on the main screen did not quit"
echo "ok: Escape closed the shop, and the quit prompt quit from the main screen"
