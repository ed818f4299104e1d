#!/usr/bin/env bash
# Runs two play scripts one after the other on one preference-store file of their own, as
# two launches of the game on one device: run_twice.sh TOVALEN SCRIPT FIRST.play SECOND.play
set -euo pipefail
tovalen=$1 script=$2 first=$3 second=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for play in "$first" "$second"; do
  { echo "script $script"; echo "prefs $dir/store.db"; cat "$play"; } > "$dir/run.play"
  "$tovalen" run "$dir/run.play" > /dev/null
done
