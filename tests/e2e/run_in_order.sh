#!/usr/bin/env bash
# Runs play scripts one after another in one fresh folder, as runs of the game on one
# device: files they name relative to themselves (a preference store) carry over.
#   run_in_order.sh TOVALEN FIXTURES_DIR SCRIPT...
set -u
tovalen=$1 fixtures=$(cd "$2" && pwd)
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
ln -s "$fixtures" "$dir/fixtures"
for script in "$@"; do
  cp "$script" "$dir/"
  if ! "$tovalen" run "$dir/$(basename "$script")" >/dev/null; then
    echo "run_in_order: $(basename "$script") failed" >&2
    exit 1
  fi
done
