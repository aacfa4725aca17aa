#!/usr/bin/env bash
# The app shell in the game window with the mouse on a virtual X server: a new German player meets
# the consent panel in German and accepts it, opens the settings from the top bar and turns the
# music off, the window loses focus (the app goes to the background and schedules its thirty
# reminders), and Escape on the main screen asks before quitting: Keep playing, then Escape again
# and Quit. A headless run on the same folder then checks what was stored. Where each button is
# comes from the game itself (the `widget` op's rect).
# Usage: shell_window.sh path/to/mergeforge    (exit 77: skipped, a tool is missing)
set -u
bin=${1:?usage: shell_window.sh path/to/mergeforge}

source "$(dirname "$0")/common.bash"
require xvfb-run Xvfb xdotool timeout jq
in_virtual_display "$0" "$@"

german=(--tutorial 9 --lang de --region DE)
headless() {  # headless FOLDER: plays standard input headless on that folder
    SDL_AUDIODRIVER=dummy timeout 60 "$bin" "${german[@]}" --headless --data-dir "$1" 2>/dev/null
}

# The buttons' centres in canvas units, found by playing the same steps headless on a folder of
# its own.
headless "$tmp/probe" >"$tmp/probe.out" <<'EOF2'
{"op":"widget","path":"Canvas/GDPRPanel/Box/OkButton"}
{"op":"widget","path":"Canvas/GDPRPanel/Box/Title"}
{"op":"click","action":"GDPRManager.OnClick_OK"}
{"op":"widget","path":"Canvas/TopBar/SettingsButton"}
{"op":"click","action":"Settings.OnClick_OpenPanel"}
{"op":"widget","path":"Canvas/SettingsPanel/Box/MusicToggle"}
{"op":"widget","path":"Canvas/SettingsPanel/Box/CloseButton"}
{"op":"back"}
{"op":"widget","path":"Canvas/QuitPanel/Box/KeepPlayingButton"}
{"op":"quit"}
EOF2
title=$(sed -n 2p "$tmp/probe.out" | jq -r '.text')
[ "$title" = "Wichtige Aktualisierungen der Richtlinien" ] || fail "the consent panel is not in German: $title"

start_game "$bin" "${german[@]}" --software --data-dir "$tmp/data"
read -r ok_x ok_y < <(centre 1)
read -r gear_x gear_y < <(centre 4)
read -r music_x music_y < <(centre 6)
read -r close_x close_y < <(centre 7)
read -r keep_x keep_y < <(centre 9)

sleep 2
tap "$ok_x" "$ok_y" 0.5
tap "$gear_x" "$gear_y" 0.5
tap "$music_x" "$music_y" 0.3
tap "$close_x" "$close_y" 0.5
# Another window takes the focus: the game goes to the background, then comes back.
xdotool windowminimize --sync "$wid" 2>/dev/null || true
sleep 1
xdotool windowactivate "$wid" 2>/dev/null || xdotool windowmap "$wid"
sleep 1
xdotool key --window "$wid" Escape
sleep 0.6
tap "$keep_x" "$keep_y" 0.5
kill -0 "$game_pid" 2>/dev/null || fail "Keep playing quit the game"
quit_from_main_screen "Escape and Quit on the main screen did not quit"

check "the reminders were scheduled when the app left" grep -q "notifications: 30 reminders scheduled" \
    "$tmp/data/mergeforge.log"
prefs=$(printf '{"op":"prefs"}\n{"op":"advance","seconds":0.1}\n{"op":"state"}\n{"op":"quit"}\n' | headless "$tmp/data")
check "the consent is stored" test "$(sed -n 1p <<<"$prefs" | jq '.prefs.UserAgreedWithGDPR.value')" = 1
check "the music is stored off" test "$(sed -n 1p <<<"$prefs" | jq '.prefs.MusicOn.value')" = 1
check "the consent is not asked again" test "$(sed -n 3p <<<"$prefs" | jq '.state.consent.shown')" = false
check "the music stays off" test "$(sed -n 3p <<<"$prefs" | jq '.state.audio.musicVolume')" = 0
[ "$failures" -eq 0 ] || fail "$failures checks failed"
echo "ok: consent accepted in German, music off, reminders scheduled, the quit prompt asked, all in the window"
