// One memory budget shared by the caches of decoded media: the renderer's copies of
// pictures (backend/sdl/render/texture_cache.hpp) and decoded sound clips
// (backend/sdl/audio/sdl_mixer.hpp). Past the limit, the least recently used entry of any
// holder goes first, whichever cache holds it; an entry in use (drawn this frame,
// playing, waited for) is never released, so what is in use may exceed the limit.
//
//   tv::MemoryBudget& budget = tv::MemoryBudget::Media();   // config::MediaCacheBytes
//   class Cache : tv::MemoryBudget::Holder { ... };          // Join(this) / Leave(this)
//   entry.lastUse = budget.Stamp();                          // on every use
//   budget.MakeRoom(bytes); budget.Add(bytes);               // before holding more
//
// Main thread only. Once the process's budget is made, large blocks (pictures, clips) get
// pages of their own from the C library, so what a cache releases leaves the process at
// once instead of staying resident as holes in the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/config.hpp"

namespace tv {

class MemoryBudget {
 public:
  class Holder {
   public:
    virtual ~Holder() = default;
    // Use stamp of the least recently used entry that may go now; 0 when there is none
    virtual std::uint64_t OldestReleasable() = 0;
    // Releases that entry (calling Remove with its bytes)
    virtual void ReleaseOldest() = 0;
  };

  explicit MemoryBudget(std::size_t limit = config::MediaCacheBytes) : limit_(limit) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  // The process's budget for the window's caches
  static MemoryBudget& Media();

  void Join(Holder* holder) { holders_.push_back(holder); }
  void Leave(Holder* holder);

  // A new use stamp, later than every one given before
  std::uint64_t Stamp() { return ++clock_; }
  void Add(std::size_t bytes) { used_ += bytes; }
  void Remove(std::size_t bytes);

  // Releases least recently used entries of every holder until `incoming` more bytes
  // fit; false when the rest is in use and still does not leave room
  bool MakeRoom(std::size_t incoming = 0);

  // A new limit; a lower one releases least recently used entries down to it
  void SetLimit(std::size_t limit);

  std::size_t used() const { return used_; }
  std::size_t limit() const { return limit_; }

 private:
  std::size_t limit_;
  std::size_t used_ = 0;
  std::uint64_t clock_ = 0;
  std::vector<Holder*> holders_;
};

}  // namespace tv
