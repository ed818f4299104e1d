#include "engine/backend/sdl/texture_cache.hpp"

#include "engine/assets/texture.hpp"

namespace tv {
namespace {

// Scaled copies larger than this on a side are not made (the renderer stretches instead)
constexpr int MaxScaledSide = 4096;
// Scaled copies not drawn for this many frames are dropped at the next sweep
constexpr std::uint64_t ScaledKeepFrames = 60;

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

std::size_t BytesOf(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

}  // namespace

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) Forget(entry.texture, entry.bytes, entry.owner);
  for (auto& [key, copy] : scaled_) Forget(copy.texture, copy.bytes, copy.owner);
}

void TextureCache::Forget(SDL_Texture*& texture, std::size_t& bytes, const std::weak_ptr<Texture>& owner) {
  if (texture) {
    SDL_DestroyTexture(texture);
    if (auto t = owner.lock()) --t->rendererCopies;
  }
  texture = nullptr;
  bytes_ -= bytes;
  bytes = 0;
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture, std::uint64_t frame, bool* opaque,
                               std::uint64_t* serial) {
  if (opaque) *opaque = false;
  if (!texture) return nullptr;
  Entry& entry = entries_[texture.get()];
  entry.lastUsed = frame;
  bool sameOwner = entry.owner.lock() == texture;
  // A failed upload is not retried until the pixels change
  if (sameOwner && entry.version == texture->version) {
    if (opaque) *opaque = entry.opaque;
    if (serial) *serial = entry.serial;
    return entry.texture;
  }
  Forget(entry.texture, entry.bytes, entry.owner);
  entry.owner = texture;
  entry.version = texture->version;
  SDL_Surface* source = texture->surface();
  if (!source) return nullptr;
  ++uploads_;
  MakeRoom(BytesOf(source->w, source->h), frame);
  // The texture's pixels are already in the renderers' format: a plain copy
  entry.texture = SDL_CreateTextureFromSurface(renderer_, source);
  entry.opaque = Opaque(source);
  entry.serial = nextSerial_++;
  if (serial) *serial = entry.serial;
  if (entry.texture) {
    entry.bytes = BytesOf(source->w, source->h);
    bytes_ += entry.bytes;
    ++texture->rendererCopies;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    texture->DropPixels();
  }
  if (opaque) *opaque = entry.opaque;
  return entry.texture;
}

SDL_Texture* TextureCache::GetScaled(const std::shared_ptr<Texture>& texture, const SDL_Rect& source, int w, int h,
                                     std::uint64_t frame, bool* opaque, std::uint64_t* serial) {
  *opaque = false;
  if (!texture || w <= 0 || h <= 0 || w > MaxScaledSide || h > MaxScaledSide) return nullptr;
  ScaledKey key{texture.get(), source.x, source.y, source.w, source.h, w, h};
  Scaled& copy = scaled_[key];
  copy.lastUsed = frame;
  // A failed copy is not retried until the pixels change; an evicted one has no owner
  if (copy.owner.lock() == texture && copy.version == texture->version) {
    *opaque = copy.opaque;
    if (serial) *serial = copy.serial;
    return copy.texture;
  }
  Forget(copy.texture, copy.bytes, copy.owner);
  copy.owner = texture;
  copy.version = texture->version;
  SDL_Surface* pixels = texture->surface();
  SDL_Surface* out = pixels ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, Texture::Format) : nullptr;
  SDL_Rect src = source;
  if (out && SDL_SoftStretchLinear(pixels, &src, out, nullptr) == 0) {
    ++uploads_;
    MakeRoom(BytesOf(w, h), frame);
    copy.texture = SDL_CreateTextureFromSurface(renderer_, out);
    copy.opaque = Opaque(out);
    if (copy.texture) {
      copy.bytes = BytesOf(w, h);
      bytes_ += copy.bytes;
      ++texture->rendererCopies;
      SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    }
  }
  if (out) SDL_FreeSurface(out);
  // Drawn from the copy from now on; the file decodes again for another size
  if (copy.texture) texture->DropPixels();
  copy.serial = nextSerial_++;
  if (serial) *serial = copy.serial;
  *opaque = copy.opaque;
  return copy.texture;
}

void TextureCache::MakeRoom(std::size_t incoming, std::uint64_t frame) {
  while (bytes_ + incoming > budget_) {
    // The least recently drawn copy of either kind, never one of this frame
    Entry* entry = nullptr;
    Scaled* scaled = nullptr;
    std::uint64_t oldest = frame;
    for (auto& [key, e] : entries_) {
      if (e.texture && e.lastUsed < oldest) {
        oldest = e.lastUsed;
        entry = &e;
      }
    }
    for (auto& [key, c] : scaled_) {
      if (c.texture && c.lastUsed < oldest) {
        oldest = c.lastUsed;
        scaled = &c;
        entry = nullptr;
      }
    }
    if (scaled) {
      Forget(scaled->texture, scaled->bytes, scaled->owner);
      scaled->owner.reset();
    } else if (entry) {
      // Uploaded again (decoding the file if its pixels were dropped) when drawn again
      Forget(entry->texture, entry->bytes, entry->owner);
      entry->owner.reset();
    } else {
      break;  // everything held is on screen now
    }
  }
}

void TextureCache::Sweep(std::uint64_t frame) {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->second.owner.expired() || it->second.lastUsed + ScaledKeepFrames < frame) {
      Forget(it->second.texture, it->second.bytes, it->second.owner);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      Forget(it->second.texture, it->second.bytes, it->second.owner);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tv
