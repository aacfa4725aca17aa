#!/usr/bin/env bash
# Opens the game window on a virtual X server, taps SHOP with the mouse and presses Escape: the
# shop closes and the game keeps running. A second Escape on the main screen quits with status 0.
# Usage: back_key.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: back_key.sh path/to/mergeforge}

for tool in xvfb-run Xvfb xdotool import convert timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

# The test runs itself again inside the virtual server, so the game, xdotool and import share it.
if [ -z "${MF_BACK_DISPLAY_READY:-}" ]; then
    MF_BACK_DISPLAY_READY=1 exec timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

tmp=$(mktemp -d)
game_pid=""
cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- game output ---"
    cat "$tmp/game.log" 2>/dev/null
    exit 1
}

SDL_AUDIODRIVER=dummy "$bin" --software --data-dir "$tmp/data" >"$tmp/game.log" 2>&1 &
game_pid=$!

wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^mergeforge$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "the window did not appear within 10 s"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # sets X, Y, WIDTH, HEIGHT
win_x=$X win_y=$Y

# Screen position of a canvas point (the 720 x 1280 canvas fitted and centred, y growing upwards).
canvas_xy() {
    awk -v cx="$1" -v cy="$2" -v w="$WIDTH" -v h="$HEIGHT" -v wx="$win_x" -v wy="$win_y" 'BEGIN {
        s = w / 720; if (h / 1280 < s) s = h / 1280
        ox = int((w - 720 * s) / 2); oy = int((h - 1280 * s) / 2)
        printf "%d %d\n", wx + ox + cx * s, wy + oy + (1280 - cy) * s
    }'
}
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
read -r bx by < <(canvas_xy 630 150)
opened=no
for _ in $(seq 1 5); do
    xdotool mousemove "$bx" "$by" sleep 0.1 click 1
    if wait_for_gap no; then opened=yes; break; fi
done
[ "$opened" = yes ] || fail "a click on SHOP at $bx,$by did not open the shop"

xdotool key --window "$wid" Escape
wait_for_gap yes || fail "Escape did not close the shop (the gap shows $c)"
kill -0 "$game_pid" 2>/dev/null || fail "Escape with the shop open quit the game"

xdotool key --window "$wid" Escape
for _ in $(seq 1 25); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$game_pid" 2>/dev/null; then fail "Escape on the main screen did not quit"; fi
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with status $status"
echo "ok: Escape closed the shop, and quit from the main screen"
