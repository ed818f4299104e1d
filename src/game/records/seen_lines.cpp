/*
 * Hashes a line's content to a 64-bit key and keeps the seen keys in sorted buckets that mirror
 * the preference store. The key's top 10 bits choose the bucket and its low 48 bits are the entry
 * kept there. Load fills the buckets from stored hex text, Contains searches one of them, and Add
 * inserts into one and writes that one back. Load has to run before Add on a store with earlier
 * marks, since the write replaces the bucket's whole text.
 */
#include "game/records/seen_lines.hpp"

#include <algorithm>

#include "engine/prefs/pref_store.hpp"

namespace tovalen {
namespace {

// FNV-1a over the bytes, then a finaliser so the top bits (the bucket) spread evenly
struct Hasher {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void Add(std::string_view s) {
    // Unsigned, so a UTF-8 byte above 0x7f is mixed in as 128 to 255 and not sign-extended.
    for (unsigned char c : s) {
      h ^= c;
      h *= 0x100000001b3ull;
    }
    // A separator no UTF-8 text contains, so ("ab", "c") and ("a", "bc") differ
    h ^= 0xff;
    h *= 0x100000001b3ull;
  }
  std::uint64_t Finish() const {
    std::uint64_t z = h;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::uint64_t SeenLines::KeyOf(std::string_view nodeId, const VNLine& line) {
  Hasher h;
  // Stored marks depend on this order of fields: changing it gives lines new keys, and they read
  // as unseen.
  h.Add(nodeId);
  h.Add(line.speakerName);
  h.Add(line.text);
  for (const VNChoice& choice : line.choices) {
    h.Add(choice.text);
    h.Add(choice.targetNodeId);
  }
  return h.Finish();
}

std::string SeenLines::BucketKey(int bucket) { return std::string(KeyPrefix) + std::to_string(bucket); }

std::string SeenLines::EncodeBucket(const std::vector<std::uint64_t>& entries) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string out(entries.size() * EntryHexDigits, '0');
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::uint64_t v = entries[i];
    // Fills from the last digit backwards, so 0x1f becomes 00000000001f.
    for (int d = EntryHexDigits - 1; d >= 0; --d) {
      out[i * EntryHexDigits + static_cast<std::size_t>(d)] = Digits[v & 0xf];
      v >>= 4;
    }
  }
  return out;
}

std::vector<std::uint64_t> SeenLines::DecodeBucket(std::string_view text) {
  std::vector<std::uint64_t> entries;
  entries.reserve(text.size() / EntryHexDigits);
  // A tail shorter than 12 digits is dropped; a bad digit loses only its own entry, as the step
  // stays fixed.
  for (std::size_t at = 0; at + EntryHexDigits <= text.size(); at += EntryHexDigits) {
    std::uint64_t v = 0;
    bool ok = true;
    for (std::size_t d = 0; d < EntryHexDigits && ok; ++d) {
      int digit = HexValue(text[at + d]);
      ok = digit >= 0;
      v = (v << 4) | static_cast<std::uint64_t>(std::max(digit, 0));
    }
    if (ok) entries.push_back(v);
  }
  // The binary searches need sorted entries, and duplicates would inflate size_.
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  return entries;
}

void SeenLines::Load(const tv::PrefStore& prefs) {
  size_ = 0;
  for (int b = 0; b < BucketCount; ++b) {
    std::string key = BucketKey(b);
    buckets_[static_cast<std::size_t>(b)] = prefs.HasKey(key) ? DecodeBucket(prefs.GetString(key)) : std::vector<std::uint64_t>{};
    size_ += buckets_[static_cast<std::size_t>(b)].size();
  }
  loaded_ = true;
}

bool SeenLines::Contains(std::uint64_t key) const {
  const auto& bucket = buckets_[static_cast<std::size_t>(BucketOf(key))];
  return std::binary_search(bucket.begin(), bucket.end(), EntryOf(key));
}

bool SeenLines::Add(std::uint64_t key, tv::PrefStore* prefs) {
  int b = BucketOf(key);
  auto& bucket = buckets_[static_cast<std::size_t>(b)];
  std::uint64_t entry = EntryOf(key);
  // One search finds both a duplicate and the place where inserting keeps the order.
  auto at = std::lower_bound(bucket.begin(), bucket.end(), entry);
  if (at != bucket.end() && *at == entry) return false;
  bucket.insert(at, entry);
  ++size_;
  if (prefs) prefs->SetString(BucketKey(b), EncodeBucket(bucket));
  return true;
}

}  // namespace tovalen
