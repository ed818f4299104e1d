// Renderer copies of engine textures: each Texture is uploaded once and again only when
// its version changes; copies of textures nobody holds any more are dropped.
//
//   tv::TextureCache cache(renderer);
//   SDL_Texture* t = cache.Get(sprite->texture);   // null when the upload failed
//   cache.Sweep();                                 // now and then: frees stale copies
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
  void Sweep();
  int size() const { return static_cast<int>(entries_.size()); }
  int uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    SDL_Texture* texture = nullptr;
    bool opaque = false;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<const Texture*, Entry> entries_;
  int uploads_ = 0;
};

}  // namespace tv
