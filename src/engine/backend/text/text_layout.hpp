// Text layout: styled text placed into a rectangle, with line breaking, nine-way
// alignment, line spacing and the wrap/overflow and truncate/overflow modes.
//
//   tv::TextLayoutSettings s{.width = 600, .height = 200, .hAlign = tv::HAlign::Center};
//   tv::TextLayout layout = tv::LayoutText(styled, measurer, s);
//   for (const tv::LaidGlyph& g : layout.glyphs) draw(g.codePoint, g.x, g.baseline, layout.styles[g.style]);
//
// Positions are pixels from the rectangle's top-left corner, y down (drawing order).
// Invariants: pure (the measurer is the only outside input); glyphs appear in text
// order; line feeds always break; with wrapping a line breaks only at break
// opportunities (FindLineBreaks) unless one unbreakable piece is wider than the
// rectangle, which is then split between code points. Trailing spaces do not count
// towards a line's width. Truncate keeps only whole lines that fit the height.
#pragma once

#include <string>
#include <vector>

#include "engine/text/rich_text.hpp"

namespace tv {

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

// Size of one code point in one style, in pixels (ascent up, descent down, both >= 0)
struct GlyphMeasure {
  float advance = 0;
  float ascent = 0;
  float descent = 0;
  float lineHeight = 0;  // baseline-to-baseline distance of the font giving the glyph
};

// What the layout needs to know about fonts; the SDL back end measures real glyph
// advances, tests use fixed metrics
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual GlyphMeasure Measure(char32_t codePoint, const RichTextStyle& style) = 0;
  // Extra advance between two code points of the same style (kerning); may be 0
  virtual float Kerning(char32_t left, char32_t right, const RichTextStyle& style) { return 0; }
};

struct TextLayoutSettings {
  float width = 0;  // rectangle in pixels
  float height = 0;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wrap = true;          // false: lines only break at line feeds and may overflow the width
  bool truncate = false;     // true: lines below the rectangle are dropped
  float lineSpacing = 1.0f;  // factor on each line's height
  std::string language{};    // whose line-break rules apply (FindLineBreaks); empty: Chinese
};

struct LaidGlyph {
  char32_t codePoint = 0;
  float x = 0;         // pen position
  float baseline = 0;  // y of the baseline
  int style = 0;       // index into TextLayout::styles
  int offset = 0;      // UTF-16 offset in the laid-out text
};

struct LaidLine {
  int firstGlyph = 0;
  int glyphCount = 0;
  int begin = 0;  // UTF-16 range of the line's text (trailing spaces and line feed included)
  int end = 0;
  float x = 0;  // left edge after alignment
  float top = 0;
  float baseline = 0;
  float width = 0;  // without trailing spaces
  float height = 0;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;  // visible code points only (no line feeds)
  std::vector<LaidLine> lines;
  std::vector<RichTextStyle> styles;
  float contentWidth = 0;  // widest line
  float contentHeight = 0;  // from the first line's top to the last kept line's bottom
  bool truncated = false;   // some lines were dropped
};

TextLayout LayoutText(const StyledText& text, TextMeasurer& measurer, const TextLayoutSettings& settings);

// The visible lines as UTF-8 strings (trailing spaces and line feeds removed); for tests and dumps
std::vector<std::string> LineTexts(const StyledText& text, const TextLayout& layout);

}  // namespace tv
