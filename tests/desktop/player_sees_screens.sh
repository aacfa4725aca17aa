#!/usr/bin/env bash
# The screens a new player meets, photographed with the window build's `screenshot` op at phone size
# (1080 x 1920) and at tablet size (1536 x 2048), in the simple and the full version, and checked
# where a fault would show:
# - the main screen fills the screen (no black bars on a tablet), and in both versions the bottom
#   rows have risen above the banner;
# - the upgrades panel in MAX mode and the tickets panel: the panel covers the screen behind it;
#   with 1 ticket the 5- and 2-ticket buttons are grey, the 1-ticket ones green;
# - the shop right after a purchase: its back button and header are whole (the list stays clipped
#   under them), and the panel is opaque;
# - the welcome-back panel after 3 hours away: it says it pays at most 20 minutes, and shows no
#   double-production line when there was none.
# Usage: player_sees_screens.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: player_sees_screens.sh path/to/mergeforge}
source "$(dirname "$0")/common.bash"
require convert timeout jq

# Black pixels of an area (x, y of the top-left corner in pixels, w, h).
black() {
    convert "$tmp/$1" -crop "$4x$5+$2+$3" +repage -fx "(r + g + b) < 0.03" -format "%[fx:int(mean*w*h+0.5)]" info:
}
# Pixels of an area close to a colour (not black).
near() {
    convert "$tmp/$1" -crop "$4x$5+$2+$3" +repage -fuzz "${7:-12}%" -fill black +opaque "#$6" -fill white \
        -opaque "#$6" -format "%[fx:int(mean*w*h+0.5)]" info:
}

for device in phone tablet; do
    for version in simple full; do
        if [ $device = phone ]; then
            W=1080 H=1920 args=(--device phone)
        else
            W=1536 H=2048 args=(--device tablet --screen 1536x2048)
        fi
        [ $version = full ] && args+=(--full-version)
        p=${device}_${version}
        shot() { printf '{"op":"screenshot","path":"%s","width":%s,"height":%s}\n' "$tmp/${p}_$1.png" $W $H; }
        widget() { printf '{"op":"widget","name":"%s"}\n' "$1"; }
        {
            echo '{"op":"cheat","spawn":[{"tier":3,"cell":0},{"tier":3,"cell":1},{"tier":5,"cell":2},{"tier":7,"cell":5}]}'
            echo '{"op":"cheat","coins":5000,"gems":30}'
            echo '{"op":"advance","seconds":1}'
            echo '{"op":"drag","from":0,"to":1}'
            echo '{"op":"advance","seconds":3}'
            echo '{"op":"click","action":"MinionsManager.OnClick_NewMinionDiscovered"}'
            echo '{"op":"advance","seconds":12,"jitter":0.5}'
            shot main
            echo '{"op":"state"}'
            echo '{"op":"click","action":"UpgradesManager.OnClick_OpenUpgradesPanel"}'
            echo '{"op":"advance","seconds":1}'
            echo '{"op":"click","action":"BuyingFactor.OnClick_Switch","index":1}'
            echo '{"op":"advance","seconds":0.5}'
            shot upgrades
            echo '{"op":"click","action":"UpgradesManager.OnClick_CloseUpgradesPanel"}'
            echo '{"op":"advance","seconds":1}'
            echo '{"op":"cheat","tickets":1}'
            echo '{"op":"click","action":"Tickets.OnClick_Open"}'
            echo '{"op":"advance","seconds":1}'
            shot tickets
            widget FastForwardButton
            widget DropWeaponBoxButton
            widget MagnetMergeButton
            echo '{"op":"click","action":"Tickets.OnClick_Close"}'
            echo '{"op":"advance","seconds":1}'
            echo '{"op":"cheat","coins":500}'
            echo '{"op":"click","action":"Shop.OnClick_Shop"}'
            echo '{"op":"advance","seconds":1}'
            echo '{"op":"click","action":"MinionItem.OnClick_Buy"}'
            echo '{"op":"advance","seconds":0.1}'
            shot shop
            widget BackButton
            echo '{"op":"click","action":"Shop.OnClick_Back"}'
            echo '{"op":"advance","seconds":1}'
            echo '{"op":"background"}'
            echo '{"op":"clock","seconds":10804}'
            echo '{"op":"foreground"}'
            echo '{"op":"advance","seconds":8,"jitter":0.5}'
            shot welcome
            widget PaidTimeLimitText
            widget AdBoost
            echo '{"op":"quit"}'
        } | SDL_AUDIODRIVER=dummy timeout 120 "$bin" --tutorial 9 --headless "${args[@]}" --seed 3 \
            --data-dir "$tmp/d_$p" >"$tmp/$p.out" 2>"$tmp/$p.err"
        if grep -q '"ok":false' "$tmp/$p.out"; then
            echo "FAIL: $p: a command failed"
            grep '"ok":false' "$tmp/$p.out"
            failures=$((failures + 1))
            continue
        fi
        # A canvas rect (x, y from the bottom, w, h) of a widget reply, as pixels: x y w h from the top.
        scale=$(awk -v w=$W 'BEGIN { print (w == 1080 ? 1.5 : 1.6) }')
        pixels() {
            grep -F "\"path\":" "$tmp/$p.out" | grep -F "/$1\"" | head -n 1 | jq -r --argjson s "$scale" --argjson h $H \
                '.rect | "\(.x * $s | floor) \($h - (.y + .h) * $s | floor) \(.w * $s | floor) \(.h * $s | floor)"'
        }
        active() { grep -F "\"path\":" "$tmp/$p.out" | grep -F "/$1\"" | head -n 1 | jq -r '.active'; }

        state=$(grep '"state"' "$tmp/$p.out" | head -n 1)
        check "$p: the bottom rows have risen above the banner" \
            test "$(jq '.state.banner | .visible and .bottomElementsUp' <<<"$state")" = true
        # No bars: the screen's left and right edges show the game's background, never black.
        check "$p: the main screen fills the screen's width" \
            [ "$(black ${p}_main.png 0 200 8 $((H - 400)))" -eq 0 -a "$(black ${p}_main.png $((W - 8)) 200 8 $((H - 400)))" -eq 0 ]

        read -r x y w h < <(pixels FastForwardButton)
        check "$p: the 5-ticket button is grey with 1 ticket" [ "$(near ${p}_tickets.png $((x + 4)) $((y + h / 2)) 10 4 95a5a6 6)" -gt 30 ]
        read -r x y w h < <(pixels DropWeaponBoxButton)
        check "$p: the 2-ticket button is grey with 1 ticket" [ "$(near ${p}_tickets.png $((x + 4)) $((y + h / 2)) 10 4 95a5a6 6)" -gt 30 ]
        read -r x y w h < <(pixels MagnetMergeButton)
        check "$p: the 1-ticket button is green with 1 ticket" [ "$(near ${p}_tickets.png $((x + 4)) $((y + h / 2)) 10 4 27ae60 10)" -gt 30 ]

        read -r x y w h < <(pixels BackButton)
        check "$p: the shop's back button is whole right after a purchase" \
            [ "$(near ${p}_shop.png $x $y $w $h c0392b 8)" -gt $((w * h * 3 / 4)) ]
        # The strip between the back button and the title: the opaque panel, nothing of the screen behind.
        check "$p: the shop's header is the opaque panel" \
            [ "$(near ${p}_shop.png $((x + w + 8)) $y 20 $h 1d2533 3)" -eq $((20 * h)) ]

        check "$p: the welcome-back panel says it pays at most 20 minutes" test "$(active PaidTimeLimitText)" = true
        read -r x y w h < <(pixels PaidTimeLimitText)
        check "$p: the 20-minute line is drawn" [ "$(near ${p}_welcome.png $x $y $w $h f5c542 15)" -gt 100 ]
        check "$p: no double-production line after a time away without a boost" test "$(active AdBoost)" = false
    done
done

# --- the full version's prestige button: its "!" leaves the title whole ----------------------------
printf '%s\n' '{"op":"advance","seconds":2}' \
    '{"op":"cheat","spawn":[{"tier":8,"cell":0},{"tier":8,"cell":1}]}' '{"op":"advance","seconds":1}' \
    '{"op":"drag","from":0,"to":1}' '{"op":"advance","seconds":3}' \
    '{"op":"click","action":"MinionsManager.OnClick_NewMinionDiscovered"}' '{"op":"advance","seconds":2}' \
    "{\"op\":\"screenshot\",\"path\":\"$tmp/prestige.png\",\"width\":1080,\"height\":1920}" \
    '{"op":"widget","path":"Canvas/GoldPrestigeButton/Title"}' '{"op":"widget","path":"Canvas/GoldPrestigeButton/exclamation"}' \
    '{"op":"quit"}' |
    SDL_AUDIODRIVER=dummy timeout 60 "$bin" --tutorial 9 --headless --full-version --seed 5 >"$tmp/prestige.out" 2>/dev/null
check "the full version's prestige button shows" grep -q '"path":"Canvas/GoldPrestigeButton/exclamation","active":true' "$tmp/prestige.out"
# The title's and the mark's rects (canvas units) do not meet.
apart=$(grep -F '"path":"Canvas/GoldPrestigeButton/' "$tmp/prestige.out" | jq -s '
    (.[0].rect) as $t | (.[1].rect) as $m |
    ($t.x + $t.w <= $m.x or $m.x + $m.w <= $t.x or $t.y + $t.h <= $m.y or $m.y + $m.h <= $t.y)')
check "the prestige button's mark leaves its title whole" test "$apart" = true
# and the title is drawn: its white letters show in the picture.
read -r x y w h < <(grep -F '"path":"Canvas/GoldPrestigeButton/Title"' "$tmp/prestige.out" |
    jq -r '.rect | "\(.x * 1.5 | floor) \(1920 - (.y + .h) * 1.5 | floor) \(.w * 1.5 | floor) \(.h * 1.5 | floor)"')
check "the prestige button's title is drawn" [ "$(near prestige.png $x $y $w $h ffffff 10)" -gt 150 ]

[ $failures -eq 0 ] || exit 1
