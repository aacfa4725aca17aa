# Helpers of the desktop tests, sourced by them (not a test itself).

# require TOOL...: the test is skipped (exit 77) when a tool is missing.
require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
}

# check DESCRIPTION COMMAND...: runs the command, says ok or FAIL, and counts the failures.
failures=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

# --- tests of the window under a virtual X server -------------------------------------------------

# in_virtual_display SCRIPT ARGS...: runs the script again inside a virtual X server (once), so the
# game, xdotool and import share it. Call it first thing.
in_virtual_display() {
    if [ -z "${MF_DESKTOP_DISPLAY_READY:-}" ]; then
        # The run inside makes its own folder.
        rm -rf "$tmp"
        trap - EXIT
        MF_DESKTOP_DISPLAY_READY=1 exec timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$@"
    fi
}

# The game's folder and process; the game is killed and the folder removed when the test ends.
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

# fail MESSAGE: says why, shows the game's output and ends the test.
fail() {
    echo "FAIL: $*"
    echo "--- game output ---"
    cat "$tmp/game.log" 2>/dev/null
    echo "--- log file ---"
    cat "$tmp"/data/mergeforge.log 2>/dev/null
    exit 1
}

# start_game ARGS...: starts the game window in the background (output in $tmp/game.log) and waits
# for its window: sets wid, win_x, win_y, WIDTH and HEIGHT.
start_game() {
    SDL_AUDIODRIVER=dummy "$@" >"$tmp/game.log" 2>&1 &
    game_pid=$!
    wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^mergeforge$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] || fail "the window did not appear within 10 s"
    eval "$(xdotool getwindowgeometry --shell "$wid")"  # sets X, Y, WIDTH, HEIGHT
    win_x=$X win_y=$Y
}

# Screen position of a canvas point: the 720 x 1280 canvas is fitted into the window and centred,
# canvas y grows upwards.
canvas_xy() {
    awk -v cx="$1" -v cy="$2" -v w="$WIDTH" -v h="$HEIGHT" -v wx="$win_x" -v wy="$win_y" 'BEGIN {
        s = w / 720; if (h / 1280 < s) s = h / 1280
        ox = int((w - 720 * s) / 2); oy = int((h - 1280 * s) / 2)
        printf "%d %d\n", wx + ox + cx * s, wy + oy + (1280 - cy) * s
    }'
}

# centre N [DY]: the screen point of the rect in the N-th reply of $tmp/probe.out (a headless run
# that asked `widget` for the controls), DY canvas units up.
centre() {
    local xy
    xy=$(sed -n "${1}p" "$tmp/probe.out" | jq -r --argjson dy "${2:-0}" \
        'select(.ok) | .rect | "\(.x + .w / 2) \(.y + .h / 2 + $dy)"')
    [ -n "$xy" ] || fail "the game did not say where object $1 is: $(sed -n "${1}p" "$tmp/probe.out")"
    canvas_xy $xy
}

# tap X Y SECONDS: a click at a screen point, then a pause for the game to answer.
tap() {
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
    xdotool mousemove "$1" "$2" sleep 0.1 click 1 sleep "$3"
}

# quit_from_main_screen MESSAGE: Escape on the main screen asks before quitting; a click on the
# prompt's Quit ends the game, which must then exit with status 0 (else fails with MESSAGE).
quit_from_main_screen() {
    xdotool key --window "$wid" Escape
    sleep 0.6
    local qx qy
    read -r qx qy < <(canvas_xy 230 600)
    xdotool mousemove "$qx" "$qy" sleep 0.1 click 1
    wait_for_exit "$1"
}

# wait_for_exit: waits up to 5 s for the game to end and fails unless it ended with status 0.
wait_for_exit() {
    for _ in $(seq 1 25); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$game_pid" 2>/dev/null; then fail "$1"; fi
    wait "$game_pid"
    local status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "the game exited with status $status"
}
