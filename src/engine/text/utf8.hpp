// UTF-8 text helpers: UTF-16 lengths and prefixes, Unicode white-space trim, ASCII
// case-insensitive comparison, ordinal search, splitting, and repair of invalid UTF-8.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   int n = tv::text::Utf16Length("你好a");            // 3
//   std::string p = tv::text::Utf16Prefix(s, 5);        // never splits a surrogate pair
//   std::string t = tv::text::TrimUnicode("\u3000 名字 ");
//
// All text is UTF-8 in std::string. Functions assume valid UTF-8 (repair outside
// input with RepairUtf8 where it enters); on invalid bytes they never read out of range.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tv::text {

// Decodes one code point at byte offset i, advancing i; invalid bytes give U+FFFD
char32_t DecodeNext(std::string_view s, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);

// UTF-16 code units of the text (a code point above U+FFFF counts 2)
int Utf16Length(std::string_view s);
// The longest prefix of at most `units` UTF-16 code units; a code point that would be
// cut in half (surrogate pair) is left out
std::string Utf16Prefix(std::string_view s, int units);
// Byte offset of the end of that prefix
std::size_t Utf16PrefixBytes(std::string_view s, int units);

// Replaces every invalid UTF-8 sequence with U+FFFD; valid text comes back unchanged
std::string RepairUtf8(std::string_view s);
bool IsValidUtf8(std::string_view s);

// Unicode white space (White_Space property: tab, LF, CR, space, NBSP, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000, ...)
bool IsUnicodeWhiteSpace(char32_t cp);
std::string TrimUnicode(std::string_view s);
std::string_view TrimUnicodeView(std::string_view s);

// ASCII letters compared without case; every other byte exactly
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix);
// Ordinal (byte-exact) search
bool Contains(std::string_view s, std::string_view needle);

// Splits at every occurrence of the separator (empty pieces kept)
std::vector<std::string> Split(std::string_view s, char separator);
// Splits at any of the separator code points (given as UTF-8); empty pieces kept
std::vector<std::string> SplitAny(std::string_view s, std::u32string_view separators);

}  // namespace tv::text
