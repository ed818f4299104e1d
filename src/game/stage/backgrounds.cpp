// Backgrounds: the registry's pictures cached by path and id, the four-step resolution of
// a background id, and showing the result (or a flat colour) on the background image.
#include "engine/assets/resource_loader.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

std::shared_ptr<tv::Sprite> Cached(const TovalenRovuvuDE::SpriteCache& cache, const std::string& key) {
  if (key.empty()) return nullptr;
  auto it = cache.find(key);
  return it == cache.end() ? nullptr : it->second;
}

}  // namespace

void TovalenRovuvuDE::PrepareBackgrounds() {
  // The demo seeds its gallery here, before the cache is built, so that the built-in
  // illustrations get their pictures in this run (see useDefaultCgData). Independent of
  // enableCgGallery: script lines show the illustrations as backgrounds too.
  if (useDefaultCgData && cgEntries.empty()) EnsureDefaultCgData();

  backgroundCache.clear();
  tv::ResourceLoader* resources = element() ? engine().resources : nullptr;
  for (const BackgroundEntry& row : backgroundEntries) {
    if (row.resourcePath.empty()) continue;  // even with a picture
    std::shared_ptr<tv::Sprite> sprite = row.sprite;
    if (!sprite && autoLoadBackgroundsFromResources && resources) {
      if (auto texture = resources->LoadTexture(row.resourcePath)) {
        sprite = tv::Sprite::Whole(texture, {0.5f, 0.5f}, 100);
        sprite->name = row.resourcePath;
      }
    }
    if (!sprite) continue;
    backgroundCache[row.resourcePath] = sprite;
    if (!row.backgroundId.empty()) backgroundCache[row.backgroundId] = sprite;
  }
}

std::shared_ptr<tv::Sprite> TovalenRovuvuDE::ResolveBackgroundSprite(const std::string& backgroundId) {
  if (backgroundId.empty()) return nullptr;
  if (auto exact = Cached(backgroundCache, backgroundId)) return exact;
  // The guess is only a cache key: it shows a picture only when that stock path is registered
  if (auto guessed = Cached(backgroundCache, GuessBackgroundResourcePath(backgroundId))) return guessed;
  for (const BackgroundEntry& row : backgroundEntries) {
    if (row.keywords.empty() || !KeywordMatch(backgroundId, row.keywords)) continue;
    if (auto byPath = Cached(backgroundCache, row.resourcePath)) return byPath;
    if (auto byId = Cached(backgroundCache, row.backgroundId)) return byId;
  }
  return nullptr;
}

void TovalenRovuvuDE::ShowBackground(const std::string& backgroundId) {
  if (!backgroundImage) return;
  if (auto sprite = ResolveBackgroundSprite(backgroundId)) {
    backgroundImage->sprite = sprite;
    backgroundImage->color = tv::Color::White();
    backgroundImage->preserveAspect = false;  // stretched over the whole image
    backgroundImage->element()->SetActive(true);
  } else {
    backgroundImage->sprite = nullptr;
    backgroundImage->color = ColorFromString(backgroundId, 0.92f);
  }
}

}  // namespace tovalen
