#include "engine/backend/text/line_break.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/rich_text.hpp"
#include "engine/backend/text/text_layout.hpp"
#include "support/fixed_measurer.hpp"

namespace tv {
namespace {

// Lines of a text wrapped at `width` pixels with 10 px glyphs (CJK 10 px, Latin 5 px)
std::vector<std::string> Wrap(const std::string& text, float width, bool wrap = true, std::string language = {}) {
  testing::FixedMeasurer measurer;
  RichTextStyle base{.size = 10};
  StyledText styled = ParseRichText(text, base, false);
  TextLayoutSettings settings{.width = width, .height = 1000, .wrap = wrap, .language = std::move(language)};
  return LineTexts(styled, LayoutText(styled, measurer, settings));
}

struct WrapCase {
  const char* name;
  const char* text;
  float width;
  std::vector<std::string> lines;
};

class LineBreaking : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LineBreaking, BreaksAsExpected) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.name;
}

// In "Supercal。" at 40 px the eight letters fill the line exactly, but the full stop may not start
// the next one, so the l goes down with it. At 30 px 他说「 would fit, yet the bracket may not end a
// line and moves down to 你.
INSTANTIATE_TEST_SUITE_P(
    Table, LineBreaking,
    ::testing::Values(
        WrapCase{"CjkBreaksBetweenAnyTwoCharacters", "中文字符可以在任意两个字之间换行", 50,
                 {"中文字符可", "以在任意两", "个字之间换", "行"}},
        WrapCase{"LatinWordsStayWhole", "Hello world again", 40, {"Hello", "world", "again"}},
        WrapCase{"MixedScriptsBreakAtScriptBoundaries", "我爱Tovalen引擎，真的。", 60,
                 {"我爱Tovalen", "引擎，真的。"}},
        WrapCase{"OpeningBracketNeverEndsALine", "他说「你好」然后走了。", 30,
                 {"他说", "「你", "好」然", "后走", "了。"}},
        WrapCase{"LineFeedsAlwaysBreak", "第一行\n第二行", 1000, {"第一行", "第二行"}},
        WrapCase{"FinalLineFeedAddsAnEmptyLine", "a\n", 1000, {"a", ""}},
        WrapCase{"OnlyLineFeeds", "\n\n", 1000, {"", "", ""}},
        WrapCase{"OverWideWordSplitsByCodePoint", "Supercalifragilistic", 40, {"Supercal", "ifragili", "stic"}},
        WrapCase{"TrailingSpacesHangPastTheEdge", "ab    cd", 10, {"ab", "cd"}},
        // A piece wider than the line is split, and the split keeps the punctuation rules
        WrapCase{"ForcedBreakKeepsAFullStopOffTheLineStart", "Supercal。", 40, {"Superca", "l。"}},
        WrapCase{"ForcedBreakKeepsClosingMarksTogether", "Supercal」。", 40, {"Superca", "l」。"}},
        WrapCase{"ForcedBreakKeepsAnOpeningMarkOffTheLineEnd", "Superca(l", 40, {"Superca", "(l"}},
        WrapCase{"OnlyPunctuationBreaksWhereItOverflows", "。。。。。。。。", 30, {"。。。", "。。。", "。。"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// Every closing mark, placed where a greedy breaker would start a line with it
TEST(LineBreaking, ClosingPunctuationNeverStartsALine) {
  const char* marks[] = {"，", "。", "！", "？", "、", "；", "：", "」", "』", "）", "》", "】", "〉", "ー"};
  for (const char* mark : marks) {
    std::string text = std::string("一二三") + mark + "四五";
    // 一二三 fills the 30 px, so the mark would come first on line two; 三 has to move down with it,
    // which makes that line full again and leaves 五 alone.
    std::vector<std::string> expected{"一二", std::string("三") + mark + "四", "五"};
    EXPECT_EQ(Wrap(text, 30), expected) << mark;
  }
}

// The breaker's own opportunities (before the layout's rules for forced breaks): in the
// strict style no line starts with a small kana, the prolonged sound mark or a wave dash
TEST(LineBreaking, StrictStyleOffersNoBreakBeforeSmallKanaOrTheProlongedSoundMark) {
  for (const char16_t* text : {u"一ー二", u"一ぁ二", u"一ッ二", u"一ゃ二", u"一〜二", u"一゠二"}) {
    for (const BreakPoint& p : FindLineBreaks(text)) {
      EXPECT_NE(p.offset, 1) << static_cast<int>(text[1]);
    }
    // Between the two ideographs around them a break stays allowed
    std::u16string around = std::u16string(u"一二") + text[1];
    bool between = false;
    for (const BreakPoint& p : FindLineBreaks(around)) between = between || p.offset == 1;
    EXPECT_TRUE(between);
  }
}

TEST(LineBreaking, LanguagesPickTheirRules) {
  struct Case {
    const char* tag;
    const char* locale;
  };
  for (const Case& c : {Case{"", "zh@lb=strict"}, Case{"zh-Hant", "zh@lb=strict"}, Case{"ja_JP", "ja@lb=strict"},
                        Case{"EN-us", "en"}, Case{"fr", "fr"}, Case{"1x", "root"}}) {
    EXPECT_EQ(LineBreakLocale(c.tag), c.locale) << c.tag;
  }
  // Chinese rules break before an opening quotation mark after a Han character, English
  // ones keep the mark with what comes before
  auto breaksAfterFirst = [](const char16_t* text, const char* language) {
    for (const BreakPoint& p : FindLineBreaks(text, language)) {
      if (p.offset == 1) return true;
    }
    return false;
  };
  EXPECT_TRUE(breaksAfterFirst(u"一“二", ""));
  EXPECT_TRUE(breaksAfterFirst(u"一“二", "zh-Hans"));
  EXPECT_FALSE(breaksAfterFirst(u"一“二", "en"));
}

// English wraps at spaces (and after a hyphen), never inside a word that fits a line
TEST(LineBreaking, EnglishWrapsAtSpaces) {
  EXPECT_EQ(Wrap("The lamp by the river was lit at dusk.", 60, true, "en"),
            (std::vector<std::string>{"The lamp by", "the river", "was lit at", "dusk."}));
  EXPECT_EQ(Wrap("a well-known story", 45, true, "en"), (std::vector<std::string>{"a well-", "known", "story"}));
  // Only a word wider than the line is split
  EXPECT_EQ(Wrap("Go Supercalifragilistic", 40, true, "en"),
            (std::vector<std::string>{"Go", "Supercal", "ifragili", "stic"}));
}

TEST(LineBreaking, WithoutWrapOnlyLineFeedsBreak) {
  EXPECT_EQ(Wrap("Hello world again 你好你好", 40, false), std::vector<std::string>{"Hello world again 你好你好"});
  EXPECT_EQ(Wrap("很长的一行\n第二", 10, false), (std::vector<std::string>{"很长的一行", "第二"}));
}

TEST(LineBreaking, BreakPointsMarkLineFeedsHard) {
  std::vector<BreakPoint> points = FindLineBreaks(u"ab cd\nef");
  ASSERT_EQ(points.size(), 3u);
  // An offset lies just past the character that allows the break: 3 follows the space, 6 the line
  // feed. The end of the text, 8, counts as a point too.
  EXPECT_EQ(points[0].offset, 3);
  EXPECT_FALSE(points[0].hard);
  EXPECT_EQ(points[1].offset, 6);
  EXPECT_TRUE(points[1].hard);
  EXPECT_EQ(points[2].offset, 8);
  EXPECT_TRUE(FindLineBreaks(u"").empty());
}

}  // namespace
}  // namespace tv
