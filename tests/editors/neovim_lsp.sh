#!/usr/bin/env bash
# Neovim (the distribution's, headless) as the language server's client: a story script
# in a copy of a small game folder gets its diagnostics and jumps to a node's header.
# Usage: neovim_lsp.sh TOVALEN_BINARY GAME_FIXTURE_DIR; exit 77 (skipped) without nvim.
set -euo pipefail
tovalen=$1 fixture=$2
command -v nvim >/dev/null || { echo "neovim_lsp: nvim is not installed (tools/setup --test installs it)"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$fixture" "$dir/game"
cat > "$dir/game/story.txt" <<'STORY'
#NODE start | 开始 | NEXT 第二
沈[shen,Right]：嗯。
@CHOICE 𠮷走 -> 第二
旁白：选吧。
#NODE 第二 | 二
结束。
STORY
export HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_STATE_HOME="$dir/state"
TOVALEN="$tovalen" STORY="$dir/game/story.txt" timeout 60 \
  nvim --headless -u NONE -i NONE --noplugin -c "luafile $(dirname "$0")/neovim_lsp.lua"
