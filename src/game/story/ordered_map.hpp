// An insertion-ordered map from text keys to values with stable addresses.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tovalen::OrderedMap<VNNode> nodes;
//   VNNode& n = nodes.Set("a", VNNode{});     // a later Set("a", ...) keeps n's place
//   for (const auto& entry : nodes) Use(entry.key, entry.value());
//
// Invariants: iteration follows the order in which keys were first inserted; replacing
// a value keeps its key's place. Values live behind shared pointers, so a reference
// stays valid while the map grows, and a holder of Share() keeps a value alive after it
// was replaced or the map was cleared.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tovalen {

template <class Value>
class OrderedMap {
 public:
  struct Entry {
    std::string key;
    std::shared_ptr<Value> ptr;
    Value& value() const { return *ptr; }
  };
  using const_iterator = typename std::vector<Entry>::const_iterator;

  // Lookup
  Value* Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].ptr.get();
  }
  std::shared_ptr<Value> Share(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].ptr;
  }
  bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }
  // The entry inserted first, or null when empty
  const Entry* First() const { return entries_.empty() ? nullptr : &entries_.front(); }

  // Changes
  // Stores the value under the key; an existing entry is replaced in its place
  Value& Set(std::string key, Value value) {
    auto made = std::make_shared<Value>(std::move(value));
    Value& ref = *made;
    auto it = index_.find(std::string_view(key));
    if (it != index_.end()) {
      entries_[it->second].ptr = std::move(made);
    } else {
      index_.emplace(key, entries_.size());
      entries_.push_back(Entry{std::move(key), std::move(made)});
    }
    return ref;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }

  // Iteration, in insertion order
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace tovalen
