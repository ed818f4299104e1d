#include "engine/assets/memory_budget.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tv {
namespace {

// A cache of named entries of given sizes; entries marked in use are never offered
class FakeCache : public MemoryBudget::Holder {
 public:
  explicit FakeCache(MemoryBudget& budget) : budget_(budget) { budget_.Join(this); }
  ~FakeCache() override { budget_.Leave(this); }

  void Use(const std::string& name, std::size_t bytes) {
    if (!entries_.contains(name)) {
      budget_.MakeRoom(bytes);
      budget_.Add(bytes);
    }
    entries_[name] = {bytes, budget_.Stamp()};
  }
  bool Holds(const std::string& name) const { return entries_.contains(name); }
  std::set<std::string> inUse;
  std::vector<std::string> released;

  std::uint64_t OldestReleasable() override {
    auto it = Oldest();
    return it == entries_.end() ? 0 : it->second.stamp;
  }
  void ReleaseOldest() override {
    auto it = Oldest();
    budget_.Remove(it->second.bytes);
    released.push_back(it->first);
    entries_.erase(it);
  }

 private:
  struct Entry {
    std::size_t bytes;
    std::uint64_t stamp;
  };
  std::map<std::string, Entry>::iterator Oldest() {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (!inUse.contains(it->first) && (oldest == entries_.end() || it->second.stamp < oldest->second.stamp)) oldest = it;
    }
    return oldest;
  }
  MemoryBudget& budget_;
  std::map<std::string, Entry> entries_;
};

TEST(MemoryBudget, TheLeastRecentlyUsedEntryOfAnyHolderGoesFirstAndNothingInUse) {
  MemoryBudget budget(100);
  FakeCache pictures(budget), clips(budget);
  pictures.Use("bg1", 40);
  clips.Use("music", 30);
  pictures.Use("bg2", 20);
  pictures.Use("bg1", 40);  // used again: now the music is the oldest
  EXPECT_EQ(budget.used(), 90u);
  // Room for 30 more: the music goes, although the pictures' cache asks
  pictures.Use("bg3", 30);
  EXPECT_EQ(clips.released, std::vector<std::string>{"music"});
  EXPECT_TRUE(pictures.Holds("bg2"));
  EXPECT_EQ(budget.used(), 90u);
  // What is in use stays, even over the limit; the rest goes oldest first
  pictures.inUse = {"bg1", "bg2", "bg3"};
  clips.inUse = {"voice"};
  clips.Use("voice", 25);
  EXPECT_TRUE(pictures.released.empty());
  EXPECT_EQ(budget.used(), 115u);
  EXPECT_FALSE(budget.MakeRoom());
  pictures.inUse.clear();
  EXPECT_TRUE(budget.MakeRoom());
  EXPECT_EQ(pictures.released, std::vector<std::string>{"bg2"});
  EXPECT_EQ(budget.used(), 95u);
}

TEST(MemoryBudget, ALowerLimitReleasesDownToItAtOnce) {
  MemoryBudget budget(100);
  FakeCache pictures(budget);
  pictures.Use("bg1", 40);
  pictures.Use("bg2", 40);
  pictures.inUse = {"bg1"};
  budget.SetLimit(50);
  EXPECT_EQ(pictures.released, std::vector<std::string>{"bg2"});
  EXPECT_EQ(budget.used(), 40u);
  budget.SetLimit(30);  // only what is in use is left: it stays
  EXPECT_EQ(budget.used(), 40u);
}

}  // namespace
}  // namespace tv
