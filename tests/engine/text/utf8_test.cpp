/*
 * Pins the UTF-8 helpers to tables of input and expected output: UTF-16 lengths and prefixes,
 * trimming, repair, decoding, ASCII-only comparison and splitting. The helpers are called straight
 * on strings and no state is carried between tests. Much of the weight lies on malformed bytes,
 * where a decoder has to consume a definite number of bytes and put U+FFFD in their place. Failure
 * messages mostly print the input, so a broken row can be found without a label.
 */
#include "engine/text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tv::text::Utf16Length;
using tv::text::Utf16Prefix;

TEST(Utf8, Utf16LengthCountsAstralCharactersTwice) {
  // Code points above U+FFFF take two units, so "a😀b" is 1 + 2 + 1 = 4. An invalid byte counts as
  // the one unit of its replacement character.
  const std::pair<std::string, int> cases[] = {
      {"", 0}, {"abc", 3}, {"你好a", 3}, {"😀", 2}, {"a😀b", 4}, {"𠀋𠀋", 4}, {"\xFF", 1}, {"é", 1},
  };
  for (const auto& [s, n] : cases) EXPECT_EQ(Utf16Length(s), n) << s;
}

TEST(Utf8, Utf16PrefixNeverSplitsASurrogatePair) {
  struct Case {
    std::string s;
    int units;
    std::string prefix;
  };
  // With two units, "a😀b" gives only "a": the letter uses one and the pair needs two more. Three
  // units admit the pair. A budget past the end returns the whole string, and a negative one
  // returns nothing.
  const Case cases[] = {
      {"a😀b", 0, ""},     {"a😀b", 1, "a"},   {"a😀b", 2, "a"}, {"a😀b", 3, "a😀"},
      {"a😀b", 4, "a😀b"}, {"a😀b", 99, "a😀b"}, {"你好", 1, "你"}, {"你好", -1, ""},
      {"😀😀", 3, "😀"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16Prefix(c.s, c.units), c.prefix) << c.s << " / " << c.units;
    // The byte variant gives the same cut as an offset into the UTF-8 string: three units of "a😀b"
    // are 1 + 4 = 5 bytes.
    EXPECT_EQ(tv::text::Utf16PrefixBytes(c.s, c.units), c.prefix.size());
  }
}

TEST(Utf8, TrimUnicodeRemovesEveryWhiteSpaceAtTheEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"\t a \n", "a"},
      {"\u00A0名字\u3000", "名字"},
      {"\u3000\u3000", ""},
      {"", ""},
      {"a\u00A0b", "a\u00A0b"},           // inner space kept
      {"\u2003x\u205F\u202F", "x"},       // em space, medium mathematical space, narrow NBSP
      {"\u0085x\u2028", "x"},             // next line, line separator
      {"\u200Bx\uFEFF", "\u200Bx\uFEFF"}, // zero-width space and BOM are not white space
      {"\r\n李\v\f", "李"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(tv::text::TrimUnicode(in), out) << in;
    EXPECT_EQ(tv::text::TrimUnicodeView(in), out) << in;
  }
}

TEST(Utf8, RepairUtf8ReplacesInvalidBytes) {
  // A subpart ends at the first byte that can't continue the sequence. After ED only 80 to 9F may
  // follow, so in ED A0 80 the lead stands alone and both remaining bytes are replaced separately,
  // three in all. F0 9F 98 is a legal beginning, so it is replaced once.
  const std::pair<std::string, std::string> cases[] = {
      {"ok 你好", "ok 你好"},
      {"a\xFF" "b", "a\uFFFDb"},
      {"\xE4\xBD", "\uFFFD"},                  // cut at the end
      {"\xE4\xBD" "a", "\uFFFDa"},             // cut before ASCII: the ASCII survives
      {"\xC0\xAF", "\uFFFD\uFFFD"},            // invalid lead bytes
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      // Encoded surrogates and overlong forms: one replacement per maximal subpart
      {"\xED\xA0\x80z", "\uFFFD\uFFFD\uFFFDz"},
      {"\xE0\x80\xAFz", "\uFFFD\uFFFD\uFFFDz"},
      {"\xF0\x80\x80\x80z", "\uFFFD\uFFFD\uFFFD\uFFFDz"},
      {"\xF0\x9F\x98z", "\uFFFDz"},  // a cut four-byte sequence is one subpart
      {"\x80\x80", "\uFFFD\uFFFD"},            // lone continuation bytes
      {"\uFFFD", "\uFFFD"},                    // a real replacement character is valid
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      // Long ASCII runs are checked a word at a time: bytes after and between them
      {"abcdefghijkl你好abcdefgh", "abcdefghijkl你好abcdefgh"},
      {"abcdefghijkl\xFF" "abcdefgh\xE4\xBD", "abcdefghijkl\uFFFDabcdefgh\uFFFD"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(tv::text::RepairUtf8(in), out) << in;
    EXPECT_TRUE(tv::text::IsValidUtf8(out));
  }
  // The last two inputs put the bad bytes straight after 16 and 8 ASCII characters, so a check
  // that skips ASCII in words must still examine what follows.
  for (std::string bad : {"\xED\xA0\x80", "\xE0\x80\xAF", "\xF4\x90\x80\x80", "\xC1\xBF",
                          "0123456789abcdef\x80", "01234567\xF0\x9F\x98"}) {
    EXPECT_FALSE(tv::text::IsValidUtf8(bad)) << bad;
  }
}

TEST(Utf8, DecodeNextStaysInRange) {
  for (std::string s : {"\xF0", "\xF0\x9F", "\xF0\x9F\x98", "\xE4", "\xC3"}) {
    std::size_t i = 0;
    // A sequence cut by the end of the string yields one replacement, and the index stops exactly
    // at the size, never beyond it.
    EXPECT_EQ(tv::text::DecodeNext(s, i), U'\uFFFD');
    EXPECT_EQ(i, s.size());
  }
  std::string smile = "😀";
  std::size_t i = 0;
  EXPECT_EQ(tv::text::DecodeNext(smile, i), U'\U0001F600');
  EXPECT_EQ(i, 4u);
}

TEST(Utf8, CaseInsensitiveComparisonIsAsciiOnly) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  // "[" and "{" differ by 0x20, just as "A" and "a" do, so folding by that bit without a letter
  // check would wrongly make them equal.
  const Case cases[] = {
      {"STOP", "stop", true}, {"Stop", "stoP", true}, {"stop", "stop ", false}, {"ÄB", "äb", false},
      {"ＳＴＯＰ", "stop", false}, {"", "", true}, {"a1_-", "A1_-", true}, {"[", "{", false},
  };
  for (const Case& c : cases) EXPECT_EQ(tv::text::EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
  EXPECT_TRUE(tv::text::StartsWithIgnoreCase("Audio/Rain", "AUDIO/"));
  EXPECT_FALSE(tv::text::StartsWithIgnoreCase("Au", "Audio"));
  EXPECT_TRUE(tv::text::Contains("Hello", "ell"));
  EXPECT_FALSE(tv::text::Contains("Hello", "hello"));
}

TEST(Utf8, SplitKeepsEmptyPieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(tv::text::Split("a\nb\n", '\n'), (V{"a", "b", ""}));
  // The piece count is one more than the separator count, so empty input still gives one empty
  // piece.
  EXPECT_EQ(tv::text::Split("", ','), (V{""}));
  struct Case {
    std::string s;
    std::u32string separators;
    V pieces;
  };
  // Separators are whole code points, so the three-byte "，" and the four-byte "😀" each split once.
  // An empty set splits nothing.
  const Case cases[] = {
      {"a,b，c", U",，", {"a", "b", "c"}},
      {"", U",", {""}},
      {",", U",", {"", ""}},
      {"a|b||", U"|", {"a", "b", "", ""}},
      {"甲、乙、丙", U"、", {"甲", "乙", "丙"}},
      {"x😀y", U"😀", {"x", "y"}},
      {"no separators", U";", {"no separators"}},
      {"a;b", U"", {"a;b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(tv::text::SplitAny(c.s, c.separators), c.pieces) << c.s;
}

}  // namespace
