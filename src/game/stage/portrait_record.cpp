// The portraits a save record keeps: what the three slots show when it is written, named
// by the registry row each picture came from, and putting them back after a load.
#include <algorithm>
#include <array>

#include "engine/core/element.hpp"
#include "engine/ui/image.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr char ExpressionSeparator = '\x1f';  // as in ExpressionKey

}  // namespace

std::optional<std::vector<SavedPortrait>> TovalenRovuvuDE::PortraitsForSave() const {
  std::vector<SavedPortrait> shown;
  const std::array<std::pair<const char*, tv::Image*>, 3> slots{
      {{"left", leftPortrait.get()}, {"center", centerPortrait.get()}, {"right", rightPortrait.get()}}};
  for (const auto& [slot, image] : slots) {
    if (!image || !image->sprite || !image->element()->activeSelf()) continue;
    SavedPortrait p;
    p.slot = slot;
    for (const auto& [key, sprite] : portraitExpressionCache) {
      if (sprite != image->sprite) continue;
      const std::size_t cut = key.find(ExpressionSeparator);
      p.characterId = key.substr(0, cut);
      p.expression = cut == std::string::npos ? std::string() : key.substr(cut + 1);
      break;
    }
    if (p.characterId.empty()) {
      for (const auto& [id, sprite] : portraitCache) {
        if (sprite == image->sprite) p.characterId = id;
      }
    }
    // A picture the registry does not know (set by the scene) cannot be named
    if (!p.characterId.empty()) shown.push_back(std::move(p));
  }
  if (!shown.empty() || !currentNode) return shown.empty() ? std::nullopt : std::optional(std::move(shown));

  // Nothing on screen: the record says so only where the lines a load shows again (the
  // node's first line and this one) would bring a portrait back
  const int count = static_cast<int>(currentNode->lines.size());
  if (count == 0) return std::nullopt;
  for (int index : {0, std::clamp(currentLineIndex, 0, count - 1)}) {
    const VNLine line = currentNode->lines[static_cast<std::size_t>(index)];
    if (!line.speakerId.empty() && PortraitSprite(line.speakerId, line.expression)) return shown;
  }
  return std::nullopt;
}

void TovalenRovuvuDE::RestoreSavedPortraits(const std::vector<SavedPortrait>& portraits) {
  ClearCharacters();
  for (const SavedPortrait& p : portraits) ShowCharacter(p.characterId, p.slot, p.expression);
}

}  // namespace tovalen
