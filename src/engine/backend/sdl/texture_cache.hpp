// Renderer copies of engine textures within a memory budget: each Texture is uploaded
// once and again only when its version changes (or after it was evicted); copies of
// textures nobody holds any more are dropped.
//
//   tv::TextureCache cache(renderer);                       // config::TextureCacheBytes
//   SDL_Texture* t = cache.Get(sprite->texture, frame);     // null when the upload failed
//   SDL_Texture* s = cache.GetScaled(tex, source, 640, 360, frame, &opaque);  // software renderer
//   cache.Sweep(frame);                                     // now and then: frees stale copies
//
// Keyed by the Texture's address, checked against a weak reference so a new texture
// at a recycled address is never mistaken for the old one. Every copy made counts its
// pixels against the budget; past it, the least recently drawn copies go first, never
// one drawn in the current frame (what is on screen stays, even over the budget). Once
// a copy is made, a file's texture drops its decoded pixels (Texture::DropPixels): the
// renderer keeps its own, and the file decodes again if the copy is ever evicted.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/config.hpp"

namespace tv {

class Texture;

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes = config::TextureCacheBytes)
      : renderer_(renderer), budget_(budgetBytes) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // opaque (optional): every pixel of the texture has full alpha; frame: the frame that
  // draws it (copies used in the current frame are never evicted); serial (optional):
  // this copy's number, never given to another copy (a freed texture's address is not)
  SDL_Texture* Get(const std::shared_ptr<Texture>& texture, std::uint64_t frame, bool* opaque = nullptr,
                   std::uint64_t* serial = nullptr);
  // A copy of the source rectangle already scaled to w x h (linear filtering), for
  // renderers that would otherwise stretch the picture anew on every draw; null when the
  // copy cannot be made. Copies not asked for since the last sweeps are dropped.
  SDL_Texture* GetScaled(const std::shared_ptr<Texture>& texture, const SDL_Rect& source, int w, int h,
                         std::uint64_t frame, bool* opaque, std::uint64_t* serial = nullptr);
  // Drops copies of textures nobody holds and scaled copies unused for a while
  void Sweep(std::uint64_t frame = 0);

  // Statistics
  int size() const { return static_cast<int>(entries_.size()); }
  int scaledCount() const { return static_cast<int>(scaled_.size()); }
  int uploads() const { return uploads_; }      // copies made, whole or scaled
  std::size_t bytes() const { return bytes_; }  // pixels of every copy held
  std::size_t budget() const { return budget_; }

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
    std::uint64_t serial = 0;
  };
  struct ScaledKey {
    const Texture* texture;
    int x, y, sw, sh, w, h;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledHash {
    std::size_t operator()(const ScaledKey& k) const {
      std::size_t h = std::hash<const void*>()(k.texture);
      for (int v : {k.x, k.y, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ static_cast<std::size_t>(v);
      return h;
    }
  };
  struct Scaled {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
    std::uint64_t serial = 0;
  };

  // Evicts least recently drawn copies not drawn in `frame` until `incoming` more bytes fit
  void MakeRoom(std::size_t incoming, std::uint64_t frame);
  void Forget(SDL_Texture*& texture, std::size_t& bytes, const std::weak_ptr<Texture>& owner);

  SDL_Renderer* renderer_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::unordered_map<const Texture*, Entry> entries_;
  std::unordered_map<ScaledKey, Scaled, ScaledHash> scaled_;
  int uploads_ = 0;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace tv
