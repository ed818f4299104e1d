#!/usr/bin/env bash
# Exec to main: how long the dynamic loader takes to map and relocate a program's
# libraries before main runs, and the wall time of exec to exit for a command that does
# nothing else (`--help`). Runs the programs interleaved, RUNS rounds, prints medians.
#
#   bench/exec_to_main.sh [RUNS] PROGRAM...     # e.g. 21 build/release/tovalen /bin/true
#
# Per program: "PROGRAM: loader N cycles, process N ms, N libraries". The loader figure is
# glibc's own count (LD_DEBUG=statistics), free of the process-start noise of wall time.
set -euo pipefail
runs=${1:-21}
shift
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
declare -A cycles walls
for p in "$@"; do "$p" --help >/dev/null 2>&1 || true; done  # warm the file cache
for ((i = 0; i < runs; i++)); do
  for p in "$@"; do
    c=$(LD_DEBUG=statistics "$p" --help 2>&1 >/dev/null | awk '/total startup time in dynamic loader/ {print $(NF-1); exit}')
    t0=$(date +%s%N)
    "$p" --help >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    cycles[$p]+="${c:-nan} "
    walls[$p]+="$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f", (b - a) / 1e6}') "
  done
done
for p in "$@"; do
  libs=$(ldd "$p" 2>/dev/null | grep -c '=>\|ld-linux' || true)
  c=$(printf '%s\n' ${cycles[$p]} | median)
  w=$(printf '%s\n' ${walls[$p]} | median)
  echo "$p: loader $c cycles, process $w ms, $libs libraries"
done
