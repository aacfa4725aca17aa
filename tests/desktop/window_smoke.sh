#!/usr/bin/env bash
# Opens the game window on a virtual X server, drags the demo piece from cell 5 to cell 0 with real
# mouse events and reads the screen back: the target cell turns yellow, the source cell does not
# stay yellow. Then the window is resized and a click still hits the button, and Escape closes the
# game with status 0.
# Usage: window_smoke.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: window_smoke.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool import convert timeout
in_virtual_display "$0" "$@"

start_game "$bin" --demo --data-dir "$tmp/data"
echo "window $wid at ${win_x},${win_y} size ${WIDTH}x${HEIGHT}"

# The centre of a demo cell. The demo board is 640 x 480 canvas units in the middle of the canvas,
# 4 columns of 150-unit cells, 16 apart, 8 in from the top-left.
cell_xy() {
    local col=$(($1 % 4)) row=$(($1 / 4))
    canvas_xy $((40 + 8 + col * 166 + 75)) $((880 - (8 + row * 166 + 75)))
}

shot=$tmp/screen.png
# The colour at a screen point of the last screenshot as RRGGBB.
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6; }
is_yellow() {  # the demo piece is #f1c40f
    local c=$1
    [ ${#c} -eq 6 ] || return 1
    local r=$((16#${c:0:2})) g=$((16#${c:2:2})) b=$((16#${c:4:2}))
    [ "$r" -gt 200 ] && [ "$g" -gt 160 ] && [ "$b" -lt 70 ]
}

read -r sx sy < <(cell_xy 5)
read -r tx ty < <(cell_xy 0)

# Waits (at most ~5 s) until the source and the target cell show the wanted colours.
wait_for() {
    local want_source=$1 want_target=$2 tries=0
    while [ $tries -lt 25 ]; do
        import -window root "$shot" 2>/dev/null
        src=$(pixel "$sx" "$sy") dst=$(pixel "$tx" "$ty")
        local s=no t=no
        is_yellow "$src" && s=yes
        is_yellow "$dst" && t=yes
        [ "$s" = "$want_source" ] && [ "$t" = "$want_target" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
        sleep 0.2
        tries=$((tries + 1))
    done
    return 1
}

wait_for yes no ||
    fail "before the drag: cell 5 at $sx,$sy is $src (not the yellow piece) or cell 0 at $tx,$ty is $dst"

xdotool mousemove "$sx" "$sy" sleep 0.1 mousedown 1 sleep 0.1 mousemove $((sx - 20)) $((sy - 20)) sleep 0.1 \
    mousemove "$tx" "$ty" sleep 0.1 mouseup 1

wait_for no yes || fail "after the drag: cell 5 is $src, cell 0 is $dst (the piece should be on cell 0)"
grep -q "piece dropped on DemoCell_0" "$tmp/data/mergeforge.log" || fail "the game did not log the drop on cell 0"

# A resized window letterboxes the canvas; a click on the button still lands on it.
xdotool windowsize "$wid" 900 800
for _ in $(seq 1 25); do
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$WIDTH" -eq 900 ] && [ "$HEIGHT" -eq 800 ] && break
    sleep 0.2
done
[ "$WIDTH" -eq 900 ] && [ "$HEIGHT" -eq 800 ] || fail "the window did not take the new size (${WIDTH}x${HEIGHT})"
read -r bx by < <(canvas_xy 360 160)
tapped=no
for _ in $(seq 1 10); do
    xdotool mousemove "$bx" "$by" sleep 0.1 click 1
    if grep -q "demo: button tapped" "$tmp/data/mergeforge.log"; then tapped=yes; break; fi
    sleep 0.3
done
[ "$tapped" = yes ] || fail "a click on the button at $bx,$by in the resized window was not a tap"

xdotool key --window "$wid" Escape
wait_for_exit "Escape did not close the game"
echo "ok: the piece moved from cell 5 to cell 0, the button took a click after a resize, Escape quit"
