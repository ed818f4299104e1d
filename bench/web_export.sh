#!/usr/bin/env bash
# An exported game on a phone network, in a headless Chromium measured through its
# DevTools protocol (1.6 Mbit/s down, 150 ms round trip), next to the bare SDL page on the
# same network, in one run: bytes before the first frame, first frame new and after one
# visit, lines shown before their pictures while reading, offline start and Continue, the
# installability report, and the time `tovalen export web` takes for the demo.
# Needs the engine's browser build (tools/setup --web). Writes build/web-test/report.json.
#
#   bench/web_export.sh [TOVALEN_BINARY]      # default build/release/tovalen
set -euo pipefail
cd "$(dirname "$0")/.."
exec tools/web/browser_test "${1:-build/release/tovalen}" --only export
