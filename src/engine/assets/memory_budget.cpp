#include "engine/assets/memory_budget.hpp"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tv {
#if defined(__GLIBC__)
namespace {

// Blocks from this size up get pages of their own from the system (a fixed threshold:
// glibc's own grows with the largest block freed, after which pictures and clips come
// from the heap and leave holes that stay resident when they go)
constexpr int OwnPagesFromBytes = 256 << 10;

}  // namespace
#endif

MemoryBudget& MemoryBudget::Media() {
  static MemoryBudget budget = [] {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, OwnPagesFromBytes);
#endif
    return MemoryBudget(config::MediaCacheBytes);
  }();
  return budget;
}

void MemoryBudget::SetLimit(std::size_t limit) {
  limit_ = limit;
  MakeRoom();
}

void MemoryBudget::Leave(Holder* holder) { std::erase(holders_, holder); }

void MemoryBudget::Remove(std::size_t bytes) { used_ -= std::min(bytes, used_); }

bool MemoryBudget::MakeRoom(std::size_t incoming) {
  while (used_ + incoming > limit_) {
    Holder* oldest = nullptr;
    std::uint64_t stamp = 0;
    for (Holder* h : holders_) {
      std::uint64_t s = h->OldestReleasable();
      if (s != 0 && (!oldest || s < stamp)) {
        oldest = h;
        stamp = s;
      }
    }
    if (!oldest) return false;
    std::size_t before = used_;
    oldest->ReleaseOldest();
    if (used_ >= before) return false;  // a holder that offered an entry released nothing
  }
  return true;
}

}  // namespace tv
