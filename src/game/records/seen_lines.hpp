// The lines ever shown on this device, kept in the preference store for skip mode's
// "seen lines only". A line is known by a 64-bit hash of its node id and its content
// (speaker name, text, choices), so editing the script never marks a new or changed line
// as seen; its index takes no part, so inserting lines keeps the others seen.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   SeenLines seen;
//   seen.Load(*prefs);                        // once, before the first question
//   std::uint64_t key = SeenLines::KeyOf("prologue", line);
//   if (!seen.Contains(key)) seen.Add(key, prefs);   // written, committed by the next Save
//
// Stored form: BucketCount keys KeyPrefix + bucket number (decimal), the bucket taken from
// the hash's top bits; each value is the bucket's other hash bits as sorted, fixed-width
// lowercase hex entries without separators. Adding a line rewrites only its bucket, so a
// commit stays small however many lines were seen. Unreadable entries are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/story/story_model.hpp"

namespace tv {
class PrefStore;
}

namespace tovalen {

class SeenLines {
 public:
  static constexpr std::string_view KeyPrefix = "TovalenRovuvuDE_SeenLines_";
  static constexpr int BucketBits = 10;
  static constexpr int BucketCount = 1 << BucketBits;
  static constexpr int EntryHexDigits = 12;  // the 48 hash bits below the bucket bits

  // The content key of a line of the node
  static std::uint64_t KeyOf(std::string_view nodeId, const VNLine& line);
  static std::string BucketKey(int bucket);

  // Reads every bucket; a store without them reads as nothing seen
  void Load(const tv::PrefStore& prefs);
  bool loaded() const { return loaded_; }
  bool Contains(std::uint64_t key) const;
  // Adds the key; when it is new and there is a store, writes its bucket into the store
  // (not committed). False when it was already there.
  bool Add(std::uint64_t key, tv::PrefStore* prefs);
  std::size_t size() const { return size_; }

  // The stored text of one bucket's entries (sorted)
  static std::string EncodeBucket(const std::vector<std::uint64_t>& entries);
  static std::vector<std::uint64_t> DecodeBucket(std::string_view text);

 private:
  static int BucketOf(std::uint64_t key) { return static_cast<int>(key >> (64 - BucketBits)); }
  static std::uint64_t EntryOf(std::uint64_t key) { return key & ((std::uint64_t{1} << (EntryHexDigits * 4)) - 1); }

  std::vector<std::vector<std::uint64_t>> buckets_ = std::vector<std::vector<std::uint64_t>>(BucketCount);
  std::size_t size_ = 0;
  bool loaded_ = false;
};

}  // namespace tovalen
