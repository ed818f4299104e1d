#!/usr/bin/env bash
# CPU used by the window loop while it sits on a screen where nothing happens: the
# process's user + system time (every thread) over a measuring window, in percent of
# one core. Start-up is left out: measuring begins WARMUP seconds after launch.
#
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]        # default build/release, 10 s
#   IDLE_CMD="build/release/tovalen play" bench/idle_cpu.sh
#
# Needs a display: uses $DISPLAY when set, otherwise starts Xvfb on :98.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-10}
warmup=${WARMUP:-3}
cmd=${IDLE_CMD:-"$build/bench/window_scene_bench --scene busy --seconds $((seconds + warmup + 5))"}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

xvfb_pid=""
if [[ -z "${DISPLAY:-}" ]]; then
  Xvfb :98 -screen 0 1920x1080x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:98
  sleep 1
fi
$cmd >/dev/null 2>&1 &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
sleep "$warmup"
kill -0 "$pid" 2>/dev/null || { echo "idle_cpu: the program exited early: $cmd" >&2; exit 1; }
t0=$(date +%s%N)
c0=$(ticks)
sleep "$seconds"
c1=$(ticks)
t1=$(date +%s%N)
awk -v c="$((c1 - c0))" -v hz="$hz" -v a="$t0" -v b="$t1" 'BEGIN {
  wall = (b - a) / 1e9; cpu = c / hz
  printf "idle CPU: %.3f s over %.1f s = %.2f%% of one core\n", cpu, wall, 100 * cpu / wall }'
echo "($cmd)"
