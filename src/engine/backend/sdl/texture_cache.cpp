#include "engine/backend/sdl/texture_cache.hpp"

#include "engine/assets/texture.hpp"

namespace tv {

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture) {
  if (!texture || !texture->surface()) return nullptr;
  Entry& entry = entries_[texture.get()];
  bool sameOwner = entry.owner.lock() == texture;
  // A failed upload is not retried until the pixels change
  if (sameOwner && entry.version == texture->version) return entry.texture;
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.owner = texture;
  entry.version = texture->version;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, texture->surface());
  ++uploads_;
  if (entry.texture) {
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  }
  return entry.texture;
}

void TextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tv
