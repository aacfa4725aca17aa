#!/usr/bin/env bash
# Renders the demo scene with SDL's offscreen driver and the software renderer into a square
# window and reads the PNG back: the canvas is letterboxed in the middle, the board, the piece, the
# button and its white text and the time label are where the scene puts them. Then checks the
# command line without a display: a screenshot is refused, the plain start runs the headless demo.
# Usage: offscreen_screenshot.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: offscreen_screenshot.sh path/to/mergeforge}
source "$(dirname "$0")/common.bash"
require convert

shot=$tmp/shot.png
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 30 "$bin" --demo --software --size 800x800 --frames 3 \
    --data-dir "$tmp/data" --screenshot "$shot" >"$tmp/out.log" 2>&1
status=$?
if [ $status -ne 0 ] || [ ! -s "$shot" ]; then
    echo "FAIL: the screenshot run exited with $status"
    cat "$tmp/out.log"
    exit 1
fi

# The 720 x 1280 canvas in 800 x 800 pixels: scale 0.625, 450 pixels wide from x = 175.
px() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", 175 + x * 0.625, (1280 - y) * 0.625 }'; }
colour_at() {  # colour_at CANVAS_X CANVAS_Y -> RRGGBB
    local x y
    read -r x y < <(px "$1" "$2")
    convert "$shot" -format "%[hex:p{$x,$y}]" info: | cut -c1-6
}
near() {  # near RRGGBB RRGGBB: each channel within 12
    local a=$1 b=$2 i
    for i in 0 2 4; do
        local d=$((16#${a:i:2} - 16#${b:i:2}))
        [ ${d#-} -le 12 ] || return 1
    done
}
is_colour() { near "$(colour_at "$1" "$2")" "$3"; }
bar_is_black() { near "$(convert "$shot" -format "%[hex:p{$1,$2}]" info: | cut -c1-6)" 000000; }
# Pixels close to white inside a canvas rectangle (x, y of the bottom-left corner, w, h).
white_pixels() {
    local x y w h
    read -r x y < <(px "$1" "$(($2 + $4))")
    w=$(awk -v v="$3" 'BEGIN { printf "%d", v * 0.625 }')
    h=$(awk -v v="$4" 'BEGIN { printf "%d", v * 0.625 }')
    convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -fuzz 12% -fill black +opaque white -fill white \
        -opaque white -format "%[fx:int(mean*w*h+0.5)]" info:
}
has_white() { [ "$(white_pixels "$@")" -gt "$5" ]; }

check "the image is 800x800" [ "$(convert "$shot" -format "%wx%h" info:)" = "800x800" ]
check "left letterbox bar is black" bar_is_black 40 400
check "right letterbox bar is black" bar_is_black 760 400
check "the canvas background fills the canvas" is_colour 20 20 1d2b3a
check "cell 0 is drawn" is_colour 123 797 34495e
check "cell 11 is drawn" is_colour 621 465 34495e
check "the piece sits on cell 5" is_colour 289 631 f1c40f
check "the gap between cells shows the background" is_colour 206 631 1d2b3a
check "the button is green" is_colour 210 120 27ae60
check "the button text is white" has_white 200 110 320 100 40
check "the time label is drawn" has_white 60 1160 600 80 40
check "nothing white outside the texts" [ "$(white_pixels 40 400 640 480)" -eq 0 ]

# Without a display: a screenshot cannot be taken and says so; a plain start plays the headless demo.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$bin" --screenshot "$tmp/none.png" \
    >"$tmp/nodisplay.out" 2>"$tmp/nodisplay.err"
check "--screenshot without a display fails" [ $? -eq 1 ]
check "--screenshot without a display says why" grep -q "needs a display" "$tmp/nodisplay.err"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$bin" --data-dir "$tmp/demo" \
    >"$tmp/demo.out" 2>"$tmp/demo.err"
check "the headless demo exits with 0" [ $? -eq 0 ]
check "the headless demo is written for a person, not as protocol JSON" \
    [ "$(grep -c '"ok":' "$tmp/demo.out")" -eq 0 ]
check "the headless demo tells the coins and the best weapon" grep -q "best weapon" "$tmp/demo.out"
"$bin" --frames 0 >/dev/null 2>&1
check "a bad option value is refused with status 2" [ $? -eq 2 ]
"$bin" --no-such-option >/dev/null 2>&1
check "an unknown option is refused with status 2" [ $? -eq 2 ]

[ $failures -eq 0 ] || exit 1
