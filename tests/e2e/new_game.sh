#!/usr/bin/env bash
# `tovalen new` into an empty folder, `lint --game` clean, and a play script that plays
# the new game from the privacy panel through its choice to the ending and the menu.
#   new_game.sh TOVALEN
set -euo pipefail
tovalen=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
game="$dir/${TOVALEN_NEW_GAME_FOLDER:-我的游戏}"  # (the Windows test gives a long one)

"$tovalen" new "$game" --title "春日来信" >/dev/null
"$tovalen" lint --game "$game" >"$dir/lint.txt" || { echo "lint --game is not clean:" >&2; cat "$dir/lint.txt" >&2; exit 1; }
grep -q "Tovalen_AllRoutes.txt: info: the script that game" "$dir/lint.txt" || { cat "$dir/lint.txt" >&2; exit 1; }
# Its own identity keys where its saves live
grep -Eq '^  "gameId": "[a-z0-9]+-[0-9a-f]{8}",$' "$game/scene/default.scene.json" || { echo "no gameId in the new scene" >&2; exit 1; }

# A folder that is not empty is refused and left alone
if "$tovalen" new "$game" 2>"$dir/err.txt"; then echo "new wrote into a folder that is not empty" >&2; exit 1; fi
grep -q "is not empty" "$dir/err.txt"

cat >"$game/to_the_end.play" <<'PLAY'
game .
start
frames 1
expect /screen "none"
press Button_PrivacyAgree
frames 1
expect /screen "intro"
expect /elements/IntroTitleText/text "春日来信"
key press Space
expect /screen "menu"
expect /audio/bgm/clip "Audio/theme"
press Button_Start
type PlayerNameInput 阿青
press Button_NameConfirm
frames 1
expect /screen "game"
expect /story/currentNode "prologue"
expect /elements/Portrait_Center/active false
# Each line: Return completes the typing, Space advances
key press Return
key press Space
key press Return
key press Space
key press Return
key press Space
key press Return
expect /elements/Portrait_Center/active true
expect /elements/Portrait_Center/sprite "Portraits/xiaoyu"
key press Space
key press Return
key press Space
key press Return
key press Space
key press Return
expect-contains /elements/DialogueText/text "阿青，要不要一起去河边走走"
key press Space
expect /elements/ChoiceContainer/active true
press ChoiceContainer/#0
frames 1
expect /story/currentNode "river"
expect /story/currentBgId "河边"
key press Return
key press Space
key press Return
key press Space
key press Return
key press Space
key press Return
key press Space
frames 1
expect /screen "ending"
expect-contains /elements/EndingCreditsText/text "春日来信"
# The back button right away is a tap that came with the last lines: the ending stays
press Button_EndingBackMenu
expect /screen "ending"
wait 1
press Button_EndingBackMenu
expect /screen "menu"
PLAY
"$tovalen" run "$game/to_the_end.play" >/dev/null
