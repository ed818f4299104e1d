#include "engine/backend/sdl/texture_cache.hpp"

#include "engine/assets/texture.hpp"

namespace tv {
namespace {

// Scaled copies larger than this on a side are not made (the renderer stretches instead)
constexpr int MaxScaledSide = 4096;
// Scaled copies not drawn for this many frames are dropped at the next sweep
constexpr std::uint64_t ScaledKeepFrames = 60;
// Pixels all scaled copies together may hold (least recently drawn go first)
constexpr long long ScaledBudgetPixels = 24LL << 20;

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
  for (auto& [key, copy] : scaled_) {
    if (copy.texture) SDL_DestroyTexture(copy.texture);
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

SDL_Texture* TextureCache::GetScaled(const std::shared_ptr<Texture>& texture, const SDL_Rect& source, int w, int h,
                                     std::uint64_t frame, bool* opaque) {
  *opaque = false;
  if (!texture || !texture->surface() || w <= 0 || h <= 0 || w > MaxScaledSide || h > MaxScaledSide) return nullptr;
  ScaledKey key{texture.get(), source.x, source.y, source.w, source.h, w, h};
  Scaled& copy = scaled_[key];
  copy.lastUsed = frame;
  if (copy.owner.lock() == texture && copy.version == texture->version) {
    *opaque = copy.opaque;
    return copy.texture;
  }
  if (copy.texture) SDL_DestroyTexture(copy.texture);
  copy.texture = nullptr;
  copy.owner = texture;
  copy.version = texture->version;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(texture->surface(), SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* out = argb ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  SDL_Rect src = source;
  if (out && SDL_SoftStretchLinear(argb, &src, out, nullptr) == 0) {
    TrimScaled(static_cast<long long>(w) * h, key);
    copy.texture = SDL_CreateTextureFromSurface(renderer_, out);
    copy.opaque = Opaque(out);
    if (copy.texture) SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
  }
  if (out) SDL_FreeSurface(out);
  if (argb) SDL_FreeSurface(argb);
  *opaque = copy.opaque;
  return copy.texture;
}

void TextureCache::TrimScaled(long long incoming, const ScaledKey& keep) {
  auto pixels = [](const ScaledKey& k) { return static_cast<long long>(k.w) * k.h; };
  long long total = incoming;
  for (const auto& [key, copy] : scaled_) total += copy.texture ? pixels(key) : 0;
  while (total > ScaledBudgetPixels) {
    auto oldest = scaled_.end();
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it) {
      if (!it->second.texture || it->first == keep) continue;
      if (oldest == scaled_.end() || it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    }
    if (oldest == scaled_.end()) break;
    total -= pixels(oldest->first);
    SDL_DestroyTexture(oldest->second.texture);
    scaled_.erase(oldest);
  }
}

void TextureCache::Sweep(std::uint64_t frame) {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->second.owner.expired() || it->second.lastUsed + ScaledKeepFrames < frame) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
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
