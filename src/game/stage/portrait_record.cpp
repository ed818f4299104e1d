// The portraits a save record keeps: the character and expression each of the three slots
// shows when it is written, and putting them back after a load.
#include <algorithm>
#include <array>

#include "engine/core/element.hpp"
#include "engine/ui/image.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr std::array<const char*, 3> SlotWords{"left", "center", "right"};

}  // namespace

std::optional<std::vector<SavedPortrait>> TovalenRovuvuDE::PortraitsForSave() const {
  std::vector<SavedPortrait> shown;
  const std::array<const tv::Image*, 3> slots{leftPortrait.get(), centerPortrait.get(), rightPortrait.get()};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i] || !slots[i]->sprite || !slots[i]->element()->activeSelf() || slotCharacters[i].empty()) continue;
    shown.push_back({SlotWords[i], slotCharacters[i], slotExpressions[i]});
  }
  if (!shown.empty()) return shown;
  if (!currentNode || currentNode->lines.empty()) return std::nullopt;

  // Nothing on screen: the record says so only where the lines a load shows again (the
  // node's first line and this one) may bring a portrait back
  const int last = static_cast<int>(currentNode->lines.size()) - 1;
  for (int index : {0, std::clamp(currentLineIndex, 0, last)}) {
    const VNLine line = currentNode->lines[static_cast<std::size_t>(index)];
    const bool speakerShown = !line.speakerId.empty() && PortraitSprite(line.speakerId, line.expression);
    const bool portraitShown =
        std::any_of(line.portraits.begin(), line.portraits.end(), [](const PortraitChange& c) { return !c.hide; });
    if (speakerShown || portraitShown) return shown;
  }
  return std::nullopt;
}

void TovalenRovuvuDE::RestoreSavedPortraits(const std::vector<SavedPortrait>& portraits) {
  ClearCharacters();
  for (const SavedPortrait& p : portraits) {
    PortraitChange change;
    change.characterId = p.characterId;
    change.expression = p.expression;
    change.position = p.slot;
    change.transition.kind = StageTransition::Kind::Cut;
    ApplyPortraitChange(change);
  }
}

}  // namespace tovalen
