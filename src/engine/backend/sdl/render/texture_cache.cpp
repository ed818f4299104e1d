#include "engine/backend/sdl/render/texture_cache.hpp"

#include "engine/assets/texture.hpp"
#include "engine/backend/sdl/window/video_thread.hpp"

#include <algorithm>

namespace tv {
namespace {

// Scaled copies larger than this on a side are not made (the renderer stretches instead)
constexpr int MaxScaledSide = 4096;
// Scaled copies up to this size pass through one reused buffer (a 1920 x 1080 screen)
constexpr std::size_t MaxScratchPixels = 1920 * 1080;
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

TextureCache::TextureCache(SDL_Renderer* renderer, MemoryBudget& budget) : renderer_(renderer), budget_(budget) {
  budget_.Join(this);
}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) Forget(entry);
  for (auto& [key, copy] : scaled_) Forget(copy);
  budget_.Leave(this);
}

void TextureCache::Forget(Copy& copy) {
  if (copy.texture) {
    SDL_DestroyTexture(copy.texture);
    if (auto t = copy.owner.lock()) --t->rendererCopies;
  }
  copy.texture = nullptr;
  bytes_ -= copy.bytes;
  budget_.Remove(copy.bytes);
  copy.bytes = 0;
}

bool TextureCache::Reuse(Copy& copy, const std::shared_ptr<Texture>& texture, std::uint64_t frame, bool* opaque,
                         std::uint64_t* serial) {
  frame_ = std::max(frame_, frame);
  copy.lastFrame = frame;
  copy.lastUse = budget_.Stamp();
  // An evicted copy has no owner
  if (copy.owner.lock() == texture && copy.version == texture->version) {
    if (opaque) *opaque = copy.opaque;
    if (serial) *serial = copy.serial;
    return true;
  }
  Forget(copy);
  copy.owner = texture;
  copy.version = texture->version;
  return false;
}

void TextureCache::Keep(Copy& copy, SDL_Texture* made, const std::shared_ptr<Texture>& texture, int w, int h,
                        bool opaque, std::uint64_t* serial) {
  copy.texture = made;
  copy.opaque = opaque;
  copy.serial = nextSerial_++;
  if (serial) *serial = copy.serial;
  if (!made) return;
  copy.bytes = BytesOf(w, h);
  bytes_ += copy.bytes;
  budget_.Add(copy.bytes);
  ++texture->rendererCopies;
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  // Drawn from the copy from now on; the file decodes again if its pixels are needed
  texture->DropPixels();
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture, std::uint64_t frame, bool* opaque,
                               std::uint64_t* serial) {
  if (opaque) *opaque = false;
  if (!texture) return nullptr;
  CheckSdlVideoThread("TextureCache::Get");
  Copy& entry = entries_[texture.get()];
  // A failed upload is not retried until the pixels change
  if (Reuse(entry, texture, frame, opaque, serial)) return entry.texture;
  SDL_Surface* source = texture->surface();
  if (!source) return nullptr;
  ++uploads_;
  budget_.MakeRoom(BytesOf(source->w, source->h));
  // The texture's pixels are already in the renderers' format: a plain copy
  SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, source);
  if (made) SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  Keep(entry, made, texture, source->w, source->h, Opaque(source), serial);
  if (opaque) *opaque = entry.opaque;
  return entry.texture;
}

SDL_Texture* TextureCache::GetScaled(const std::shared_ptr<Texture>& texture, const SDL_Rect& source, int w, int h,
                                     std::uint64_t frame, bool* opaque, std::uint64_t* serial) {
  *opaque = false;
  if (!texture || w <= 0 || h <= 0 || w > MaxScaledSide || h > MaxScaledSide) return nullptr;
  Copy& copy = scaled_[ScaledKey{texture.get(), source.x, source.y, source.w, source.h, w, h}];
  // A failed copy is not retried until the pixels change
  if (Reuse(copy, texture, frame, opaque, serial)) return copy.texture;
  SDL_Surface* pixels = texture->surface();
  SDL_Surface* out = pixels ? ScratchSurface(w, h) : nullptr;
  SDL_Rect src = source;
  SDL_Texture* made = nullptr;
  bool madeOpaque = false;
  if (out && SDL_SoftStretchLinear(pixels, &src, out, nullptr) == 0) {
    ++uploads_;
    budget_.MakeRoom(BytesOf(w, h));
    made = SDL_CreateTextureFromSurface(renderer_, out);
    madeOpaque = Opaque(out);
  }
  if (out) SDL_FreeSurface(out);
  // The file decodes again for another size
  Keep(copy, made, texture, w, h, madeOpaque, serial);
  *opaque = copy.opaque;
  return copy.texture;
}

// The scaled pixels only pass through on their way to the renderer's copy: a screen's
// worth of them is kept and reused, so a new background costs no fresh pages (on the
// desktop each fresh page is a fault; the renderer's copy takes its own anyway)
SDL_Surface* TextureCache::ScratchSurface(int w, int h) {
  const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (pixels > MaxScratchPixels) return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, Texture::Format);
  if (pixels > scratchPixels_) {
    scratch_.reset(new std::uint32_t[pixels]);
    scratchPixels_ = pixels;
  }
  return SDL_CreateRGBSurfaceWithFormatFrom(scratch_.get(), w, h, 32, w * 4, Texture::Format);
}

TextureCache::Copy* TextureCache::Oldest() {
  Copy* oldest = nullptr;
  auto consider = [&](Copy& c) {
    if (c.texture && c.lastFrame < frame_ && (!oldest || c.lastUse < oldest->lastUse)) oldest = &c;
  };
  for (auto& [key, c] : entries_) consider(c);
  for (auto& [key, c] : scaled_) consider(c);
  return oldest;
}

std::uint64_t TextureCache::OldestReleasable() {
  const Copy* oldest = Oldest();
  return oldest ? oldest->lastUse : 0;
}

void TextureCache::ReleaseOldest() {
  if (Copy* oldest = Oldest()) {
    // Uploaded again (decoding the file if its pixels were dropped) when drawn again
    Forget(*oldest);
    oldest->owner.reset();
  }
}

void TextureCache::Sweep(std::uint64_t frame) {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->second.owner.expired() || it->second.lastFrame + ScaledKeepFrames < frame) {
      Forget(it->second);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      Forget(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tv
