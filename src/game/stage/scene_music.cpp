// Scene music rules: the first rule that matches a background id (exactly, or by its
// keywords) starts its music and ambience. Matched against the id as written.
#include "engine/text/utf8.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

void TovalenRovuvuDE::ApplySceneMusicForBackground(const std::string& backgroundId) {
  if (backgroundId.empty()) return;
  for (const SceneMusicRule& rule : sceneMusicRules) {
    bool matches = (!rule.backgroundId.empty() && rule.backgroundId == backgroundId) ||
                   (!rule.keywords.empty() && KeywordMatch(backgroundId, rule.keywords));
    if (!matches) continue;
    // The first match ends the walk, even when its clips are missing
    if (!rule.bgmId.empty()) PlayBgm(rule.bgmId);
    if (rule.ambienceId.empty()) return;
    if (tv::text::EqualsIgnoreCase(rule.ambienceId, "stop")) {
      StopAmbience();  // also with the music switch off
    } else {
      PlayAmbience(rule.ambienceId);
    }
    return;
  }
}

}  // namespace tovalen
