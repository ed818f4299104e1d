/*
 * Checks how LayoutText places lines and glyphs in a rectangle: alignment, truncation, line
 * spacing, mixed sizes and characters outside the basic plane. The tests go through Layout, which
 * parses a string at size 10 and lays it out with a fixed measurer. The expected numbers are
 * therefore plain arithmetic: 5 px per character, 10 px per line, and a baseline 8 px below the
 * line's top. Positions grow rightward and downward from the rectangle's top left corner.
 */
#include "engine/backend/text/text_layout.hpp"

#include <gtest/gtest.h>

#include "support/fixed_measurer.hpp"

namespace tv {
namespace {

// The measurer and the parsed text end with this call, so the tests rely on the returned layout
// holding its results by itself.
TextLayout Layout(const std::string& text, TextLayoutSettings settings, bool rich = false) {
  testing::FixedMeasurer measurer;
  StyledText st = ParseRichText(text, RichTextStyle{.size = 10}, rich);
  return LayoutText(st, measurer, settings);
}

struct AlignCase {
  HAlign h;
  VAlign v;
  float x;    // first glyph's pen position
  float top;  // the line's top
};

// "ab" is 10 px wide and 10 px tall in a 100 x 50 rectangle
TEST(TextLayout, NineWayAlignment) {
  const AlignCase cases[] = {
      {HAlign::Left, VAlign::Top, 0, 0},      {HAlign::Center, VAlign::Top, 45, 0},
      {HAlign::Right, VAlign::Top, 90, 0},    {HAlign::Left, VAlign::Middle, 0, 20},
      {HAlign::Center, VAlign::Middle, 45, 20}, {HAlign::Right, VAlign::Middle, 90, 20},
      {HAlign::Left, VAlign::Bottom, 0, 40},  {HAlign::Center, VAlign::Bottom, 45, 40},
      {HAlign::Right, VAlign::Bottom, 90, 40},
  };
  for (const AlignCase& c : cases) {
    TextLayout layout = Layout("ab", {.width = 100, .height = 50, .hAlign = c.h, .vAlign = c.v});
    ASSERT_EQ(layout.lines.size(), 1u);
    // Centred, the pen starts at (100 - 10) / 2 = 45; in the middle, the top is (50 - 10) / 2 =
    // 20. Whole numbers like these can be compared exactly as floats.
    EXPECT_EQ(layout.glyphs[0].x, c.x) << int(c.h) << "," << int(c.v);
    EXPECT_EQ(layout.lines[0].top, c.top) << int(c.h) << "," << int(c.v);
    EXPECT_EQ(layout.glyphs[0].baseline, c.top + 8);
  }
}

TEST(TextLayout, EachLineIsAlignedOnItsOwnWidth) {
  TextLayout layout = Layout("aaaa\nbb", {.width = 100, .height = 50, .hAlign = HAlign::Right});
  ASSERT_EQ(layout.lines.size(), 2u);
  // Four characters take 20 px, so the line starts at 100 - 20 = 80; two take 10 px and start at
  // 90. contentWidth is that of the widest line.
  EXPECT_EQ(layout.lines[0].x, 80);
  EXPECT_EQ(layout.lines[1].x, 90);
  EXPECT_EQ(layout.contentWidth, 20);
}

TEST(TextLayout, TruncateDropsWholeLinesThatDoNotFit) {
  TextLayout truncated = Layout("1\n2\n3\n4\n5", {.width = 100, .height = 35, .truncate = true});
  // Three lines reach 30 px and a fourth would reach 40, past the height of 35. Newlines give no
  // glyphs.
  EXPECT_EQ(truncated.lines.size(), 3u);
  EXPECT_EQ(truncated.glyphs.size(), 3u);
  EXPECT_TRUE(truncated.truncated);
  EXPECT_EQ(truncated.contentHeight, 30);

  TextLayout overflow = Layout("1\n2\n3\n4\n5", {.width = 100, .height = 35, .truncate = false});
  EXPECT_EQ(overflow.lines.size(), 5u);
  EXPECT_FALSE(overflow.truncated);
  EXPECT_EQ(overflow.contentHeight, 50);
}

TEST(TextLayout, TruncatedTextIsAlignedByTheLinesKept) {
  TextLayout layout = Layout("1\n2\n3\n4\n5", {.width = 100, .height = 35, .vAlign = VAlign::Bottom, .truncate = true});
  ASSERT_EQ(layout.lines.size(), 3u);
  // 35 - 30 = 5. Counting all five lines would give 35 - 50 = -15.
  EXPECT_EQ(layout.lines[0].top, 5);
}

TEST(TextLayout, OverflowingTextCentredVerticallySpillsBothWays) {
  TextLayout layout = Layout("1\n2\n3\n4", {.width = 100, .height = 20, .vAlign = VAlign::Middle});
  ASSERT_EQ(layout.lines.size(), 4u);
  // (20 - 40) / 2 = -10, so 10 px stick out at each end.
  EXPECT_EQ(layout.lines[0].top, -10);
  EXPECT_EQ(layout.lines[3].top + layout.lines[3].height, 30);
}

TEST(TextLayout, LineSpacingScalesTheAdvanceBetweenLines) {
  TextLayout layout = Layout("a\nb\nc", {.width = 100, .height = 100, .lineSpacing = 1.5f});
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(layout.lines[1].top, 15);
  EXPECT_EQ(layout.lines[2].top, 30);
}

TEST(TextLayout, LineHeightFollowsTheLargestSizeOnIt) {
  TextLayout layout = Layout("a<size=30>B</size>c\nd", {.width = 500, .height = 100}, true);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].height, 30);
  EXPECT_EQ(layout.lines[0].baseline, 24);
  EXPECT_EQ(layout.lines[1].top, 30);
  // Glyphs of every size share the line's baseline; the big one is 15 px wide
  EXPECT_EQ(layout.glyphs[1].baseline, 24);
  EXPECT_EQ(layout.glyphs[2].x, 20);
}

TEST(TextLayout, SurrogatePairsAreOneGlyph) {
  // The literal is split because a hex escape takes in each hex digit that follows, and b is one.
  TextLayout layout = Layout("a\xF0\x9F\x98\x80" "b", {.width = 100, .height = 100});
  ASSERT_EQ(layout.glyphs.size(), 3u);
  EXPECT_EQ(layout.glyphs[1].codePoint, U'\U0001F600');
  // Offsets count UTF-16 units: a is 0, the emoji takes 1 and 2, so b is at 3. In UTF-8 bytes it
  // would be 5.
  EXPECT_EQ(layout.glyphs[2].offset, 3);
}

TEST(TextLayout, EmptyTextHasNoLines) {
  TextLayout layout = Layout("", {.width = 100, .height = 100});
  EXPECT_TRUE(layout.lines.empty());
  EXPECT_TRUE(layout.glyphs.empty());
}

}  // namespace
}  // namespace tv
