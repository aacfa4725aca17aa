#!/usr/bin/env bash
# Measures the processor time the window takes on the main screen at rest: a saved game with a
# full board (so no drops are due) is opened in the window under a virtual X server, left alone to
# settle, and the game's own CPU time (every thread) is read from /proc over a while. Prints the
# share of one core and exits 1 when it is above the goal.
#   scripts/idle-cpu.sh [path/to/mergeforge] [window options...]
# Environment: SETTLE (seconds before measuring, default 8), MEASURE (seconds, default 20),
# GOAL (percent of one core, default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-./build/mergeforge}
shift || true
settle=${SETTLE:-8}
measure=${MEASURE:-20}
goal=${GOAL:-5}
for tool in xvfb-run Xvfb; do
    command -v "$tool" >/dev/null || { echo "idle-cpu: $tool is not installed"; exit 2; }
done
if [ -z "${MF_IDLE_DISPLAY_READY:-}" ]; then
    MF_IDLE_DISPLAY_READY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$bin" "$@"
fi

tmp=$(mktemp -d)
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# A full board saved a moment ago: the window opens on it with nothing to drop and no time away.
spawns=$(for c in $(seq 0 19); do printf '{"tier":%d,"cell":%d},' $((c % 10)) "$c"; done)
spawns=${spawns%,}
printf '%s\n' "{\"op\":\"cheat\",\"spawn\":[$spawns]}" '{"op":"advance","seconds":5}' '{"op":"quit"}' |
    "$bin" --headless --data-dir "$tmp/data" --now "$(date +%Y-%m-%dT%H:%M:%S)" --tz "$(date +%:z)" >/dev/null

SDL_AUDIODRIVER=dummy "$bin" --data-dir "$tmp/data" "$@" >"$tmp/game.log" 2>&1 &
pid=$!
sleep "$settle"
kill -0 "$pid" 2>/dev/null || { echo "idle-cpu: the window did not stay open"; cat "$tmp/game.log"; exit 2; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
start_ticks=$(ticks)
start_ns=$(date +%s%N)
sleep "$measure"
end_ticks=$(ticks)
end_ns=$(date +%s%N)
percent=$(awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v ns=$((end_ns - start_ns)) \
    'BEGIN { printf "%.1f", 100 * (t / hz) / (ns / 1e9) }')
echo "idle-cpu: the window at rest used ${percent} % of one core over ${measure} s (goal <= ${goal} %)"
awk -v p="$percent" -v g="$goal" 'BEGIN { exit !(p <= g) }'
