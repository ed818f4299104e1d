/*
 * Checks the rich text parser by comparing the text and style runs it returns with a table of
 * expected pieces. Each table row is parsed with markup on over a base style of size 20, and its
 * runs are cut out of the UTF-16 text and turned into UTF-8 for comparison. Separate tests cover
 * markup turned off, an invalid byte, empty results, and the escape function, whose output is fed
 * back through the parser.
 */
#include "engine/text/rich_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// Encodes each 16-bit unit by itself, so it suits only text without surrogate pairs, whose halves
// would come out as two separate three-byte sequences. 粗 (U+7C97) takes the last branch and gives
// E7 B2 97.
std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// One piece of expected output: text and the style bits that matter
struct Piece {
  std::string text;
  bool bold = false;
  bool italic = false;
  // Equals the base size used by the table test, so a piece names a size only when a tag changes
  // it.
  int size = 20;
  Color color = Color::White();
};

struct RichCase {
  const char* name;
  const char* source;
  std::vector<Piece> pieces;
};

class RichText : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichText, ParsesIntoStyledRuns) {
  const RichCase& c = GetParam();
  RichTextStyle base{.size = 20};
  StyledText st = ParseRichText(c.source, base, true);
  // Must stop the test on a mismatch, because the loop below indexes the runs by the number of
  // expected pieces.
  ASSERT_EQ(st.runs.size(), c.pieces.size()) << c.name << ": " << Utf8(st.text);
  for (std::size_t i = 0; i < c.pieces.size(); ++i) {
    const StyledRun& run = st.runs[i];
    const Piece& p = c.pieces[i];
    // begin and end count UTF-16 units in the text without its parsed tags, with end exclusive:
    // the Bold row gives 0 to 1 and 1 to 2.
    EXPECT_EQ(Utf8(st.text.substr(static_cast<std::size_t>(run.begin), static_cast<std::size_t>(run.end - run.begin))), p.text) << c.name;
    EXPECT_EQ(run.style.bold, p.bold) << c.name;
    EXPECT_EQ(run.style.italic, p.italic) << c.name;
    EXPECT_EQ(run.style.size, p.size) << c.name;
    EXPECT_NEAR(run.style.color.r, p.color.r, 0.01) << c.name;
    EXPECT_NEAR(run.style.color.g, p.color.g, 0.01) << c.name;
    EXPECT_NEAR(run.style.color.b, p.color.b, 0.01) << c.name;
    // The tolerance allows for 8-bit channels: alpha 80 in hex is 128/255, about 0.50196, against
    // 0.502 in the table.
    EXPECT_NEAR(run.style.color.a, p.color.a, 0.01) << c.name;
  }
}

const Color Red{1, 0, 0, 1};

// Pieces are filled in field order: text, bold, italic, size, color. A tag that is malformed or
// has no partner stays in the text and does not split the run around it, so the unclosed inner tag
// row expects a single bold piece. googletest needs the names returned by the lambda to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, RichText,
    ::testing::Values(
        RichCase{"Plain", "你好 world", {{"你好 world"}}},
        RichCase{"Bold", "<b>粗</b>体", {{"粗", true}, {"体"}}},
        RichCase{"NestedBoldItalic", "<b>a<i>b</i></b>c", {{"a", true}, {"b", true, true}, {"c"}}},
        RichCase{"HexColor", "<color=#FF0000>r</color>", {{"r", false, false, 20, Red}}},
        RichCase{"HexColorWithAlpha", "<color=#00FF0080>g</color>", {{"g", false, false, 20, {0, 1, 0, 0.502f}}}},
        RichCase{"NamedColor", "<color=red>r</color><color=Grey>g</color>",
                 {{"r", false, false, 20, Red}, {"g", false, false, 20, {0.5f, 0.5f, 0.5f, 1}}}},
        RichCase{"QuotedValue", "<color=\"red\">r</color>", {{"r", false, false, 20, Red}}},
        RichCase{"Size", "a<size=40>大</size>", {{"a"}, {"大", false, false, 40}}},
        RichCase{"UnknownTagIsText", "<u>x</u>", {{"<u>x</u>"}}},
        RichCase{"UnclosedTagIsText", "<b>x", {{"<b>x"}}},
        RichCase{"StrayEndTagIsText", "x</b>", {{"x</b>"}}},
        RichCase{"BadColorIsText", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>"}}},
        RichCase{"ShortHexIsText", "<color=#F00>x</color>", {{"<color=#F00>x</color>"}}},
        RichCase{"BadSizeIsText", "<size=abc>x</size><size=0>y</size>", {{"<size=abc>x</size><size=0>y</size>"}}},
        RichCase{"ComparisonSignsAreText", "a < b > c", {{"a < b > c"}}},
        RichCase{"EmptyTagIsText", "<>", {{"<>"}}},
        RichCase{"UnclosedInnerTagStaysTextInsideClosedOuter", "<b>a<i>b</b>", {{"a<i>b", true}}},
        RichCase{"LoneAngleBeforeTag", "<<b>x</b>", {{"<"}, {"x", true}}},
        RichCase{"CaseInsensitiveNames", "<B>x</B>", {{"x", true}}},
        RichCase{"NoParseShowsTagsAsTextInTheStyleAround", "<b>a<noparse><i>b</i></noparse></b>", {{"a<i>b</i>", true}}},
        RichCase{"NoParseUnclosedIsText", "<noparse><b>x</b>", {{"<noparse>"}, {"x", true}}}),
    [](const ::testing::TestParamInfo<RichCase>& info) { return std::string(info.param.name); });

TEST(RichText, OffShowsTagsAsText) {
  StyledText st = ParseRichText("<b>x</b>", RichTextStyle{}, false);
  ASSERT_EQ(st.runs.size(), 1u);
  EXPECT_EQ(Utf8(st.text), "<b>x</b>");
  EXPECT_FALSE(st.runs[0].style.bold);
}

TEST(RichText, InvalidUtf8BecomesReplacementCharacter) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xFF
  // escape.
  StyledText st = ParseRichText("a\xFF" "b", RichTextStyle{}, true);
  EXPECT_EQ(st.text, u"a\uFFFDb");
}

TEST(RichText, EscapedTextShowsAsWrittenAndTypesUnitByUnit) {
  for (const char* text : {"<size=500>", "</noparse><b>x</b>", "<noparse>", "a<<b>>c", "plain"}) {
    const std::string escaped = EscapeRichText(text);
    const std::string marked = "<b>" + escaped + "</b>";
    StyledText st = ParseRichText(marked, RichTextStyle{}, true);
    EXPECT_EQ(Utf8(st.text), text) << escaped;
    // A single run shows that escaping neither splits the text nor changes its style, even when
    // the input itself holds noparse or bold tags.
    ASSERT_EQ(st.runs.size(), 1u) << escaped;
    EXPECT_TRUE(st.runs[0].style.bold) << escaped;
    // Typed to its last character, the source is all but the end tag
    EXPECT_EQ(SourcePrefixOfVisible(marked, static_cast<int>(st.text.size()), true), marked.size() - 4) << escaped;
  }
}

TEST(RichText, EmptyTextHasNoRuns) {
  EXPECT_TRUE(ParseRichText("", RichTextStyle{}, true).runs.empty());
  EXPECT_TRUE(ParseRichText("<b></b>", RichTextStyle{}, true).runs.empty());
}

}  // namespace
}  // namespace tv
