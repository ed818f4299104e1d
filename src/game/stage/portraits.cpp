// Portraits: one picture per character id (and one per expression where the registry has
// rows for them), shown in the left, centre or right slot that the line's position word
// picks, and cleared slot by slot.
#include <unicode/uchar.h>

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
    char32_t cp = tv::text::DecodeNext(s, i);
    tv::text::AppendUtf8(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp))));
  }
  return out;
}

}  // namespace

std::string TovalenRovuvuDE::ExpressionKey(const std::string& characterId, const std::string& expression) {
  return characterId + '\x1f' + expression;
}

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
    if (!sprite) continue;
    if (row.expression.empty()) {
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

void TovalenRovuvuDE::ShowCharacter(const std::string& speakerId, const std::string& position,
                                    const std::string& expression) {
  std::shared_ptr<tv::Sprite> sprite = PortraitSprite(speakerId, expression);
  if (!sprite) return;

  tv::Image* slot = centerPortrait;
  if (!position.empty()) {
    std::string lowered = LowerInvariant(position);
    if (tv::text::Contains(lowered, "left")) {
      slot = leftPortrait;
    } else if (tv::text::Contains(lowered, "right")) {
      slot = rightPortrait;
    }
  }
  if (!slot) return;
  slot->sprite = sprite;
  slot->color = tv::Color::White();
  slot->preserveAspect = true;
  slot->element()->SetActive(true);
}

void TovalenRovuvuDE::ClearCharacters() {
  ClearPortrait(leftPortrait);
  ClearPortrait(centerPortrait);
  ClearPortrait(rightPortrait);
}

void TovalenRovuvuDE::ClearPortrait(tv::Image* img) {
  if (!img) return;
  img->sprite = nullptr;
  img->color = tv::Color{1, 1, 1, 0};
  img->element()->SetActive(false);
}

}  // namespace tovalen
