#!/usr/bin/env bash
# First-frame time of the engine's window against a bare SDL program that opens a window
# and draws one line of text; prints the medians of several runs and their ratio.
#
#   bench/first_frame.sh [BUILD_DIR] [RUNS]        # default build/release, 7 runs
#   GAME_CMD="build/release/tovalen play --quit-after-frames 1 --report-first-frame" bench/first_frame.sh
#
# Both programs print "first-frame: N ms" (from the start of main to the first present)
# and exit; the process wall time (exec to exit) is measured too. Needs a display: uses
# $DISPLAY when set, otherwise starts Xvfb on :97 for the measurement.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-7}
game_cmd=${GAME_CMD:-"$build/bench/window_scene_bench --scene busy --frames 1 --report-first-frame"}
bare_cmd=${BARE_CMD:-"$build/bench/bare_sdl/bare_sdl"}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

xvfb_pid=""
if [[ -z "${DISPLAY:-}" ]]; then
  Xvfb :97 -screen 0 1920x1080x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:97
  sleep 1
fi
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# Runs a command `runs` times; prints "first-frame-median wall-median"
measure() {
  local cmd=$1 firsts=() walls=()
  $cmd >/dev/null 2>&1 || true  # warm the file cache
  for ((i = 0; i < runs; i++)); do
    local t0 t1 out
    t0=$(date +%s%N)
    out=$($cmd 2>&1 >/dev/null | grep -o 'first-frame: [0-9.]*' | awk '{print $2}')
    t1=$(date +%s%N)
    firsts+=("${out:-nan}")
    walls+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f", (b - a) / 1e6}')")
  done
  echo "$(printf '%s\n' "${firsts[@]}" | median) $(printf '%s\n' "${walls[@]}" | median)"
}

read -r game_first game_wall <<<"$(measure "$game_cmd")"
read -r bare_first bare_wall <<<"$(measure "$bare_cmd")"
echo "engine:   first frame ${game_first} ms, process ${game_wall} ms   ($game_cmd)"
echo "bare SDL: first frame ${bare_first} ms, process ${bare_wall} ms   ($bare_cmd)"
awk -v g="$game_first" -v b="$bare_first" -v gw="$game_wall" -v bw="$bare_wall" \
  'BEGIN {printf "ratio:    first frame %.2f, process %.2f\n", g / b, gw / bw}'
