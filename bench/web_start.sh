#!/usr/bin/env bash
# The browser page (build/web/, made by tools/setup --web) in a headless Chromium: download
# size, and the time from navigation to the first frame and to the first screen (a new
# player: the privacy panel; a returning one: the intro or menu), three runs each, next to
# the bare SDL page built the same way. Prints the figures and writes
# build/web-test/report.json.
#
#   bench/web_start.sh [TOVALEN_BINARY]      # default build/release/tovalen
set -euo pipefail
cd "$(dirname "$0")/.."
exec tools/web/browser_test "${1:-build/release/tovalen}" --only times
