// Portraits: one picture per character id (and one per expression where the registry has
// rows for them), shown in the left, centre or right slot that the line's position word
// picks, and cleared slot by slot.
#include <unicode/uchar.h>

#include <array>

#include "engine/assets/resource_loader.hpp"
#include "engine/core/engine.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/image.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

// Culture-independent lower case: the simple Unicode mapping, code point by code point
std::string LowerInvariant(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    // The loop header has no step of its own: DecodeNext moves i past the code point it read.
    char32_t cp = tv::text::DecodeNext(s, i);
    tv::text::AppendUtf8(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp))));
  }
  return out;
}

}  // namespace

// The control character between the parts keeps pairs apart that would otherwise join to the same
// text: "ab" with "c" and "a" with "bc" get different keys.
std::string TovalenRovuvuDE::ExpressionKey(const std::string& characterId, const std::string& expression) {
  return characterId + '\x1f' + expression;
}

// Rebuilds both caches from nothing, so rows removed from the registry drop out. A row's own
// sprite wins over its path, and without a loader the rows that carry a sprite are still
// registered.
void TovalenRovuvuDE::PreparePortraits() {
  portraitCache.clear();
  portraitExpressionCache.clear();
  tv::ResourceLoader* resources = element() ? engine().resources : nullptr;
  for (const PortraitEntry& row : portraitEntries) {
    if (row.characterId.empty()) continue;
    std::shared_ptr<tv::Sprite> sprite = row.sprite;
    if (!sprite && autoLoadPortraitsFromResources && !row.resourcePath.empty() && resources) {
      if (auto texture = resources->LoadTexture(row.resourcePath)) {
        // Standing on the slot's bottom edge
        sprite = tv::Sprite::Whole(texture, {0.5f, 0.0f}, 100);
        sprite->name = row.resourcePath;
      }
    }
    // A row whose picture could not be found is left out, so PortraitSprite falls back or returns
    // null for it.
    if (!sprite) continue;
    if (row.expression.empty()) {
      // Assignment lets a later row with the same id replace an earlier one.
      portraitCache[row.characterId] = sprite;
    } else {
      portraitExpressionCache[ExpressionKey(row.characterId, row.expression)] = sprite;
    }
  }
}

std::shared_ptr<tv::Sprite> TovalenRovuvuDE::PortraitSprite(const std::string& speakerId,
                                                           const std::string& expression) const {
  // Fixed texts, not the playerNameToken setting: the player never has a portrait
  if (speakerId == "player" || speakerId == "【玩家名】") return nullptr;
  // A row for the line's expression wins; otherwise the character's one picture
  if (!expression.empty() && !portraitExpressionCache.empty()) {
    auto byExpression = portraitExpressionCache.find(ExpressionKey(speakerId, expression));
    if (byExpression != portraitExpressionCache.end()) return byExpression->second;
  }
  auto it = portraitCache.find(speakerId);
  return it != portraitCache.end() ? it->second : nullptr;
}

// The result indexes slotCharacters, slotExpressions and the local slot arrays, all ordered left,
// centre, right. Empty or unknown words give 1, and "left" is tested first, so a word holding both
// gives 0.
std::size_t TovalenRovuvuDE::SlotIndex(const std::string& position) {
  if (position.empty()) return 1;
  std::string lowered = LowerInvariant(position);
  if (tv::text::Contains(lowered, "left")) return 0;
  if (tv::text::Contains(lowered, "right")) return 2;
  return 1;
}

// Both early returns come before any write, so a speaker without a picture leaves the slot as it
// was.
void TovalenRovuvuDE::ShowCharacter(const std::string& speakerId, const std::string& position,
                                    const std::string& expression, const std::string& who) {
  std::shared_ptr<tv::Sprite> sprite = PortraitSprite(speakerId, expression);
  if (!sprite) return;

  const std::size_t index = SlotIndex(position);
  tv::Image* slot = index == 0 ? leftPortrait.get() : index == 2 ? rightPortrait.get() : centerPortrait.get();
  if (!slot) return;
  // The character's own id is kept, not the portrait id, because ApplyPortraitChange searches the
  // slots by character id.
  slotCharacters[index] = who.empty() ? speakerId : who;
  slotExpressions[index] = expression;
  slot->sprite = sprite;
  // ClearPortrait leaves the colour at alpha 0, so it has to be made opaque again here.
  slot->color = tv::Color::White();
  slot->preserveAspect = true;
  slot->element()->SetActive(true);
}

void TovalenRovuvuDE::ClearCharacters() {
  ClearPortrait(leftPortrait);
  ClearPortrait(centerPortrait);
  ClearPortrait(rightPortrait);
}

void TovalenRovuvuDE::ApplyPortraitChange(const PortraitChange& change) {
  const CharacterEntry* character = FindCharacter(change.characterId);
  const std::string portrait = character && !character->portraitId.empty() ? character->portraitId : change.characterId;
  // The array size, 3, stands for "not on stage" in the tests below.
  std::size_t current = slotCharacters.size();
  for (std::size_t i = 0; i < slotCharacters.size(); ++i) {
    if (slotCharacters[i] == change.characterId) current = i;
  }
  const std::array<tv::Image*, 3> slots{leftPortrait, centerPortrait, rightPortrait};
  if (change.hide) {
    if (current == slots.size()) return;
    RequestPortraitTransition(current, change.transition);
    ClearPortrait(slots[current]);
    return;
  }
  // A named position wins, then the slot the character already holds, then the centre.
  const std::size_t target = !change.position.empty() ? SlotIndex(change.position) : current < slots.size() ? current : 1;
  // Copied before ClearPortrait below empties slotExpressions[current], so a character who moves
  // keeps the expression.
  const std::string expression =
      !change.expression.empty() ? change.expression : current < slots.size() ? slotExpressions[current] : "normal";
  // The same character changing only its expression changes at once unless told otherwise
  StageTransition transition = change.transition;
  // A character not yet on stage has current 3, which no target equals, so an entrance keeps the
  // default fade.
  if (target == current && transition.kind == StageTransition::Kind::Default) transition.kind = StageTransition::Kind::Cut;
  // On a move both slots get the same transition: from left to right, slot 0 is emptied and slot 2
  // filled.
  if (current < slots.size() && current != target) {
    RequestPortraitTransition(current, transition);
    ClearPortrait(slots[current]);
  }
  // The request is only stored; WatchStageTransitions takes it when it compares the slot's look
  // with the previous one.
  RequestPortraitTransition(target, transition);
  // The word goes back through SlotIndex: 2 becomes "Right", which gives 2 again.
  ShowCharacter(portrait, target == 0 ? "Left" : target == 2 ? "Right" : "Center", expression, change.characterId);
}

// Clears the id and expression along with the image, otherwise a later change would still find the
// character in this slot.
void TovalenRovuvuDE::ClearPortrait(tv::Image* img) {
  if (!img) return;
  const std::array<tv::Image*, 3> slots{leftPortrait, centerPortrait, rightPortrait};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] == img) {
      slotCharacters[i].clear();
      slotExpressions[i].clear();
    }
  }
  img->sprite = nullptr;
  img->color = tv::Color{1, 1, 1, 0};
  img->element()->SetActive(false);
}

}  // namespace tovalen
