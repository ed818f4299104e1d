#!/usr/bin/env bash
# `tovalen play --node` in the window: a node of commands alone opens where its jump
# leads and says so; only a node that does not exist is reported missing.
#   play_node.sh TOVALEN FIXTURES
set -euo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
play() { "$1" play --script "$2/routing_node.txt" --prefs "$dir/prefs.sqlite3" --node "$3" --frames 2 2>&1 >/dev/null; }
out=$(play "$1" "$2" route)
grep -qF 'node "route" routes on before its first line, as the game does; showing node "cold", line 1' <<<"$out" ||
  { echo "unexpected: $out" >&2; exit 1; }
if grep -q "has no node" <<<"$out"; then echo "unexpected: $out" >&2; exit 1; fi
out=$(play "$1" "$2" nowhere)
grep -qF 'the story has no node "nowhere"' <<<"$out" || { echo "unexpected: $out" >&2; exit 1; }
