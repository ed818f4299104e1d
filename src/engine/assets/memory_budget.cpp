#include "engine/assets/memory_budget.hpp"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tv {
namespace {

// Released bytes after which free heap pages are handed back to the system
constexpr std::size_t TrimAfterBytes = 4u << 20;

}  // namespace

MemoryBudget& MemoryBudget::Media() {
  static MemoryBudget budget;
  return budget;
}

void MemoryBudget::Leave(Holder* holder) { std::erase(holders_, holder); }

void MemoryBudget::Remove(std::size_t bytes) {
  used_ -= std::min(bytes, used_);
  releasedSinceTrim_ += bytes;
}

bool MemoryBudget::MakeRoom(std::size_t incoming) {
  bool fits = true;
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
    if (!oldest) {
      fits = false;
      break;
    }
    std::size_t before = used_;
    oldest->ReleaseOldest();
    if (used_ >= before) {
      fits = false;  // a holder that offered an entry released nothing
      break;
    }
  }
#if defined(__GLIBC__)
  if (releasedSinceTrim_ >= TrimAfterBytes) {
    releasedSinceTrim_ = 0;
    malloc_trim(0);
  }
#endif
  return fits;
}

}  // namespace tv
