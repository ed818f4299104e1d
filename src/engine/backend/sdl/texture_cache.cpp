#include "engine/backend/sdl/texture_cache.hpp"

#include "engine/assets/texture.hpp"

namespace tv {
namespace {

bool Opaque(SDL_Surface* argb) {
  if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
  bool opaque = true;
  for (int y = 0; y < argb->h && opaque; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
  return opaque;
}

}  // namespace

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture, bool* opaque) {
  if (opaque) *opaque = false;
  if (!texture || !texture->surface()) return nullptr;
  Entry& entry = entries_[texture.get()];
  bool sameOwner = entry.owner.lock() == texture;
  // A failed upload is not retried until the pixels change
  if (sameOwner && entry.version == texture->version) {
    if (opaque) *opaque = entry.opaque;
    return entry.texture;
  }
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.owner = texture;
  entry.version = texture->version;
  ++uploads_;
  // ARGB8888 is what renderers and the software surface use natively, so copies need
  // no per-pixel conversion
  SDL_Surface* source = texture->surface();
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  entry.texture = SDL_CreateTextureFromSurface(renderer_, converted ? converted : source);
  entry.opaque = converted && Opaque(converted);
  if (converted) SDL_FreeSurface(converted);
  if (entry.texture) {
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  }
  if (opaque) *opaque = entry.opaque;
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
