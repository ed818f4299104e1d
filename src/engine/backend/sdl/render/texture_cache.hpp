// Renderer copies of engine textures within a memory budget: each Texture is uploaded
// once and again only when its version changes (or after it was evicted); copies of
// textures nobody holds any more are dropped.
//
//   tv::TextureCache cache(renderer);                       // MemoryBudget::Media()
//   SDL_Texture* t = cache.Get(sprite->texture, frame);     // null when the upload failed
//   SDL_Texture* s = cache.GetScaled(tex, source, 640, 360, frame, &opaque);  // software renderer
//   cache.Sweep(frame);                                     // now and then: frees stale copies
//
// Keyed by the Texture's address, checked against a weak reference so a new texture
// at a recycled address is never mistaken for the old one. Every copy made counts its
// pixels against the budget, which it shares with the decoded sound clips
// (engine/assets/memory_budget.hpp); past it, the least recently used entries go first,
// never a copy drawn in the current frame (what is on screen stays, even over the
// budget). Once
// a copy is made, a file's texture drops its decoded pixels (Texture::DropPixels): the
// renderer keeps its own, and the file decodes again if the copy is ever evicted.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/assets/memory_budget.hpp"

namespace tv {

class Texture;

class TextureCache : MemoryBudget::Holder {
 public:
  explicit TextureCache(SDL_Renderer* renderer, MemoryBudget& budget = MemoryBudget::Media());
  ~TextureCache() override;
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
  std::size_t budget() const { return budget_.limit(); }

 private:
  // A renderer copy, whole or scaled
  struct Copy {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    std::uint64_t lastFrame = 0;  // the frame that drew it last
    std::uint64_t lastUse = 0;    // the budget's stamp of that draw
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

  // MemoryBudget::Holder: copies not drawn in the latest frame may go
  std::uint64_t OldestReleasable() override;
  void ReleaseOldest() override;
  Copy* Oldest();
  // A w x h surface for a scaled copy on its way to the renderer (freed by the caller)
  SDL_Surface* ScratchSurface(int w, int h);

  // Marks the copy drawn in `frame`; true when it is still the texture's current copy
  // (or its failed upload, which is not retried until the pixels change), and then
  // gives its opacity and serial
  bool Reuse(Copy& copy, const std::shared_ptr<Texture>& texture, std::uint64_t frame, bool* opaque,
             std::uint64_t* serial);
  // Holds a new copy of `texture` with w x h pixels (or notes a failed one)
  void Keep(Copy& copy, SDL_Texture* made, const std::shared_ptr<Texture>& texture, int w, int h, bool opaque,
            std::uint64_t* serial);
  void Forget(Copy& copy);

  SDL_Renderer* renderer_;
  MemoryBudget& budget_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;  // the latest frame that drew
  std::unordered_map<const Texture*, Copy> entries_;
  std::unordered_map<ScaledKey, Copy, ScaledHash> scaled_;
  std::unique_ptr<std::uint32_t[]> scratch_;  // ScratchSurface's pixels
  std::size_t scratchPixels_ = 0;
  int uploads_ = 0;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace tv
