/*
 * Measures, cuts, trims and repairs UTF-8 by walking it with DecodeNext, which moves the offset by
 * at least one byte per call, so those loops end on damaged input too. IsValidUtf8 applies the
 * same sequence rules without building code points and gives RepairUtf8 its quick way out.
 * Case-insensitive comparison, Contains and Split work on plain bytes instead. No state is kept
 * between calls.
 */
#include "engine/text/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace tv::text {

namespace {
constexpr char32_t Replacement = 0xFFFD;

bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// Needs i < s.size(), as the first byte is read unchecked. The lead byte gives the length and the
// top bits, and each further byte adds six: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
char32_t DecodeNext(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; cp = b0 & 0x1F; min = 0x80; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; cp = b0 & 0x0F; min = 0x800; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; cp = b0 & 0x07; min = 0x10000; }
  else {
    // A stray continuation byte (80..BF), C0 or C1 (overlong forms only) and F5 or above (past
    // U+10FFFF) cannot start a sequence, so just that byte is skipped.
    ++i;
    return Replacement;
  }
  // The second byte's range excludes overlong forms, surrogates and values above
  // U+10FFFF, so a bad sequence ends at its first bad byte (its maximal subpart)
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  // The first values shut out are E0 9F BF = 0x7FF, ED A0 80 = 0xD800, F0 8F BF BF = 0xFFFF and F4
  // 90 80 80 = 0x110000.
  if (b0 == 0xE0) lo = 0xA0;
  else if (b0 == 0xED) hi = 0x9F;
  else if (b0 == 0xF0) lo = 0x90;
  else if (b0 == 0xF4) hi = 0x8F;
  std::size_t j = i + 1;
  for (int k = 1; k < len; ++k, ++j) {
    const unsigned char b = j < s.size() ? static_cast<unsigned char>(s[j]) : 0;
    const bool ok = k == 1 ? (b >= lo && b <= hi) : IsCont(b);
    if (j >= s.size() || !ok) {
      // The offending byte is not consumed, so E4 41 gives U+FFFD and then 'A'.
      i = j;  // a truncated sequence becomes one replacement
      return Replacement;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
  }
  i = j;
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Replacement;
  return cp;
}

// The value is not checked: a surrogate would come out as three bytes that IsValidUtf8 rejects, so
// callers replace it beforehand.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int Utf16Length(std::string_view s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size();) n += DecodeNext(s, i) > 0xFFFF ? 2 : 1;
  return n;
}

// Stops at the first code point that does not fit, even if a narrower one follows. For 'a',
// U+1F600, 'b' and 2 units, 'a' takes one and the pair would make three, so the result is 1 byte.
// Zero or negative units give 0.
std::size_t Utf16PrefixBytes(std::string_view s, int units) {
  int n = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t next = i;
    int w = DecodeNext(s, next) > 0xFFFF ? 2 : 1;
    if (n + w > units) break;
    n += w;
    i = next;
  }
  return i;
}

std::string Utf16Prefix(std::string_view s, int units) {
  return std::string(s.substr(0, Utf16PrefixBytes(s, units)));
}

bool IsValidUtf8(std::string_view s) {
  // The same sequences DecodeNext accepts (no overlong forms, surrogates or values above
  // U+10FFFF); runs of ASCII are skipped eight bytes at a time
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const unsigned char* end = p + s.size();
  while (p < end) {
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      // Each byte's top bit is tested at once, which works in either byte order; memcpy allows p
      // to be unaligned.
      if (word & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    const unsigned char b0 = *p;
    if (b0 < 0x80) {
      ++p;
      continue;
    }
    int len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // The length is tested first, so neither p[1] nor the loop below reads past the end.
    if (end - p < len || p[1] < lo || p[1] > hi) return false;
    for (int k = 2; k < len; ++k) {
      if (!IsCont(p[k])) return false;
    }
    p += len;
  }
  return true;
}

std::string RepairUtf8(std::string_view s) {
  // Otherwise the text may grow, as a single bad byte becomes the three bytes of U+FFFD; the eight
  // spare bytes below cover four of those.
  if (IsValidUtf8(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + 8);
  for (std::size_t i = 0; i < s.size();) AppendUtf8(out, DecodeNext(s, i));
  return out;
}

bool IsUnicodeWhiteSpace(char32_t cp) {
  switch (cp) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

// The result points into s and must not outlive its bytes. Text that is all white space gives an
// empty view.
std::string_view TrimUnicodeView(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t next = begin;
    if (!IsUnicodeWhiteSpace(DecodeNext(s, next))) break;
    begin = next;
  }
  // The scan runs forward only, remembering the end of the last code point that is not white
  // space, so it never has to find a character's start from behind.
  std::size_t end = begin;
  for (std::size_t i = begin; i < s.size();) {
    char32_t cp = DecodeNext(s, i);
    if (!IsUnicodeWhiteSpace(cp)) end = i;
  }
  return s.substr(begin, end - begin);
}

std::string TrimUnicode(std::string_view s) { return std::string(TrimUnicodeView(s)); }

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

// An empty needle is found in every text.
bool Contains(std::string_view s, std::string_view needle) { return s.find(needle) != std::string_view::npos; }

// The result has at least one piece: "a,,b" gives "a", "" and "b", and an empty text gives one
// empty piece.
std::vector<std::string> Split(std::string_view s, char separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t pos = s.find(separator, start);
    if (pos == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, pos - start));
    start = pos + 1;
  }
}

std::vector<std::string> SplitAny(std::string_view s, std::u32string_view separators) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size();) {
    // The separator spans from here to the advanced i, so one of several bytes is dropped whole.
    std::size_t at = i;
    char32_t cp = DecodeNext(s, i);
    if (separators.find(cp) != std::u32string_view::npos) {
      out.emplace_back(s.substr(start, at - start));
      start = i;
    }
  }
  out.emplace_back(s.substr(start));
  return out;
}

}  // namespace tv::text
