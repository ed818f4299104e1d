#!/usr/bin/env bash
# Runs a play script and checks its exit status and that stderr names the expected line.
#   expect_exit.sh TOVALEN SCRIPT STATUS PATTERN
set -u
out=$("$1" run "$2" 2>&1 >/dev/null)
status=$?
if [[ $status -ne $3 ]]; then
  echo "expected exit status $3, got $status; stderr: $out" >&2
  exit 1
fi
if ! grep -qF -- "$4" <<<"$out"; then
  echo "stderr does not contain \"$4\": $out" >&2
  exit 1
fi
