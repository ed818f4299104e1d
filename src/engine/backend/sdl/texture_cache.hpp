// Renderer copies of engine textures: each Texture is uploaded once and again only when
// its version changes; copies of textures nobody holds any more are dropped.
//
//   tv::TextureCache cache(renderer);
//   SDL_Texture* t = cache.Get(sprite->texture);   // null when the upload failed
//   cache.Sweep();                                 // now and then: frees stale copies
//   SDL_Texture* s = cache.GetScaled(tex, source, 640, 360, frame);  // software renderer
//
// Keyed by the Texture's address, checked against a weak reference so a new texture
// at a recycled address is never mistaken for the old one.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace tv {

class Texture;

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // opaque (optional): every pixel of the texture has full alpha
  SDL_Texture* Get(const std::shared_ptr<Texture>& texture, bool* opaque = nullptr);
  // A copy of the source rectangle already scaled to w x h (linear filtering), for
  // renderers that would otherwise stretch the picture anew on every draw; null when the
  // copy cannot be made. Copies not asked for since the last sweeps are dropped.
  SDL_Texture* GetScaled(const std::shared_ptr<Texture>& texture, const SDL_Rect& source, int w, int h,
                         std::uint64_t frame, bool* opaque);
  // Drops copies of textures nobody holds and scaled copies unused for a while
  void Sweep(std::uint64_t frame = 0);
  int size() const { return static_cast<int>(entries_.size()); }
  int scaledCount() const { return static_cast<int>(scaled_.size()); }
  int uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    SDL_Texture* texture = nullptr;
    bool opaque = false;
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
  };

  void TrimScaled(long long incomingPixels, const ScaledKey& keep);

  SDL_Renderer* renderer_;
  std::unordered_map<const Texture*, Entry> entries_;
  std::unordered_map<ScaledKey, Scaled, ScaledHash> scaled_;
  int uploads_ = 0;
};

}  // namespace tv
