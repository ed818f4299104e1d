/*
 * Turns styled text into positioned glyphs and lines in stages. LayoutText decodes the runs into
 * measured code points, then hands the pieces between break opportunities to a LineFiller, which
 * returns index ranges. Each range becomes a line box with its glyphs placed from x = 0, and a
 * last pass aligns and rounds, since vertical alignment needs the full content height. The stages
 * share the code point array by index, while break points and results speak in UTF-16 offsets.
 */
#include "engine/backend/text/text_layout.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/text/line_break.hpp"
#include "engine/text/utf8.hpp"

namespace tv {
namespace {

constexpr float Epsilon = 0.5f;  // half a pixel of slack against rounding

// One code point with its measurements, taken once so that filling and placing lines need not ask
// the measurer again.
struct Cp {
  char32_t cp = 0;
  int offset = 0;  // UTF-16 offset
  int units = 1;
  int style = 0;
  float advance = 0;
  float kern = 0;  // before this code point, when it follows one of the same style
  GlyphMeasure m;
  bool space = false;
  bool lineFeed = false;
};

bool IsLineFeed(char32_t c) {
  return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Line feeds count as spaces here, so they never add to a line's visible width.
bool IsHangingSpace(char32_t c) { return c == u' ' || c == u'\t' || c == 0x3000 || IsLineFeed(c); }

// Line-breaking classes (UAX #14) that may not begin a line: closing punctuation, full
// stops and commas, small kana and iteration marks (strict style)
bool NoLineStart(char32_t c) {
  switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK)) {
    case U_LB_CLOSE_PUNCTUATION:
    case U_LB_CLOSE_PARENTHESIS:
    case U_LB_EXCLAMATION:
    case U_LB_INFIX_NUMERIC:
    case U_LB_NONSTARTER:
    case U_LB_CONDITIONAL_JAPANESE_STARTER:
      return true;
    default:
      return false;
  }
}

// Opening punctuation may not end a line
bool NoLineEnd(char32_t c) {
  return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK) == U_LB_OPEN_PUNCTUATION;
}

// Appends one entry to styles per run, so a code point's style is also the number of its run.
std::vector<Cp> Decode(const StyledText& text, TextMeasurer& measurer, std::vector<RichTextStyle>& styles) {
  std::vector<Cp> cps;
  const std::u16string& s = text.text;
  cps.reserve(s.size());
  for (const StyledRun& run : text.runs) {
    int style = static_cast<int>(styles.size());
    styles.push_back(run.style);
    for (int i = run.begin; i < run.end && i < static_cast<int>(s.size());) {
      Cp c;
      c.offset = i;
      c.style = style;
      char16_t u = s[static_cast<std::size_t>(i)];
      if (u >= 0xD800 && u < 0xDC00 && i + 1 < run.end) {
        char16_t lo = s[static_cast<std::size_t>(i + 1)];
        if (lo >= 0xDC00 && lo < 0xE000) {
          // For example 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
          c.cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (lo - 0xDC00);
          c.units = 2;
        }
      }
      // A lone surrogate becomes U+FFFD but still takes one unit, so offsets stay true. A pair cut
      // by a run boundary becomes two of them.
      if (c.units == 1) c.cp = (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u;
      i += c.units;
      c.lineFeed = IsLineFeed(c.cp);
      c.space = IsHangingSpace(c.cp);
      if (c.cp == u'\t') {
        // A tab is four spaces wide wherever it stands; there are no tab stops.
        c.m = measurer.Measure(u' ', run.style);
        c.m.advance *= 4;
      } else {
        // A line feed is measured as a space for its ascent and line height, which give a blank
        // line its size; its advance is dropped below.
        c.m = measurer.Measure(c.lineFeed ? char32_t(u' ') : c.cp, run.style);
      }
      c.advance = c.lineFeed ? 0 : c.m.advance;
      // Styles are compared by run number, so two neighbouring runs that look alike get no kerning
      // between them.
      if (!cps.empty() && cps.back().style == style && !cps.back().lineFeed && !c.lineFeed) {
        c.kern = measurer.Kerning(cps.back().cp, c.cp, run.style);
      }
      cps.push_back(c);
    }
  }
  return cps;
}

struct LineSpan {
  int first = 0;  // code point indices [first, last)
  int last = 0;
};

// Greedy filling: break opportunities from ICU, an over-wide piece split by code points
class LineFiller {
 public:
  LineFiller(const std::vector<Cp>& cps, const TextLayoutSettings& settings)
      : cps_(cps), wrap_(settings.wrap), maxWidth_(std::max(0.0f, settings.width)) {}

  // Segments must arrive in order and without gaps. One that does not fit closes the line before
  // it; one too wide for a line of its own is split.
  void AddSegment(int first, int last, bool hard) {
    float visible = 0, total = 0;
    Measure(first, last, lineStart_ == first, &visible, &total);
    // Only the visible width is tested, so trailing spaces may hang over the edge. With a maximum
    // of 100 and a line at 60, a word of 40 plus a space of 10 stays, and the line's width becomes
    // 110.
    if (wrap_ && hasInk_ && width_ + visible > maxWidth_ + Epsilon) Close(first);
    if (wrap_ && !hasInk_) {
      // Measured again because the line may just have been closed: as the first piece of a line,
      // the segment loses its leading kerning.
      Measure(first, last, true, &visible, &total);
      if (visible > maxWidth_ + Epsilon) {
        SplitByCodePoint(first, last);
        if (hard) Close(last);
        return;
      }
    }
    Append(first, last);
    if (hard) Close(last);
  }

  // Text ending in a hard break gets an empty line after it: "a\n" makes two. The lines are moved
  // out, so this is called once, at the end.
  std::vector<LineSpan> Finish(bool endsWithHardBreak) {
    int end = static_cast<int>(cps_.size());
    if (lineStart_ < end || endsWithHardBreak || lines_.empty()) lines_.push_back({lineStart_, end});
    return std::move(lines_);
  }

 private:
  // Width of [first, last) appended to the current line: up to the last non-space, and all of it
  void Measure(int first, int last, bool atLineStart, float* visible, float* total) const {
    float w = 0;
    *visible = 0;
    for (int i = first; i < last; ++i) {
      const Cp& c = cps_[static_cast<std::size_t>(i)];
      if (!(atLineStart && i == first)) w += c.kern;
      w += c.advance;
      if (!c.space) *visible = w;
    }
    *total = w;
  }

  // Unlike the visible width, width_ includes spaces, because whatever follows is placed after
  // them.
  void Append(int first, int last) {
    for (int i = first; i < last; ++i) {
      const Cp& c = cps_[static_cast<std::size_t>(i)];
      if (i != lineStart_) width_ += c.kern;
      width_ += c.advance;
      if (!c.space) hasInk_ = true;
    }
  }

  void SplitByCodePoint(int first, int last) {
    for (int i = first; i < last; ++i) {
      const Cp& c = cps_[static_cast<std::size_t>(i)];
      // Without ink there is no break, so each line takes at least one visible code point even
      // when that alone is wider than the rectangle.
      if (hasInk_ && !c.space && width_ + c.kern + c.advance > maxWidth_ + Epsilon) {
        int at = KinsokuBreak(i);
        Close(at);
        Append(at, i);  // the code points moved down start the new line
      }
      Append(i, i + 1);
    }
  }

  // A forced break before `i` moved back so that the new line does not start with closing
  // punctuation and the old one does not end with opening punctuation; where the whole
  // line is such punctuation the break stays where the line overflows
  int KinsokuBreak(int i) const {
    // Say "你好" fills the line and "，" overflows at index 2: a comma may not begin a line, so the
    // break moves to 1 and "好" goes down with it. The loop stops one past the line start, so the
    // old line keeps something.
    int at = i;
    while (at > lineStart_ + 1 && Prohibited(at)) --at;
    return Prohibited(at) ? i : at;
  }
  bool Prohibited(int at) const {
    if (at <= lineStart_ || at >= static_cast<int>(cps_.size())) return false;
    return NoLineStart(cps_[static_cast<std::size_t>(at)].cp) || NoLineEnd(cps_[static_cast<std::size_t>(at - 1)].cp);
  }

  // Code points from `at` on belong to the new line but are not yet in its width; the caller has
  // to append them.
  void Close(int at) {
    lines_.push_back({lineStart_, at});
    lineStart_ = at;
    width_ = 0;
    hasInk_ = false;
  }

  const std::vector<Cp>& cps_;
  bool wrap_;
  float maxWidth_;
  std::vector<LineSpan> lines_;
  int lineStart_ = 0;
  float width_ = 0;
  bool hasInk_ = false;
};

}  // namespace

TextLayout LayoutText(const StyledText& text, TextMeasurer& measurer, const TextLayoutSettings& settings) {
  TextLayout out;
  // Empty text has no lines at all, not one empty line.
  if (text.text.empty()) return out;
  std::vector<Cp> cps = Decode(text, measurer, out.styles);
  if (cps.empty()) return out;

  // Break opportunities arrive as UTF-16 offsets; map them onto code point indices
  std::vector<BreakPoint> points = FindLineBreaks(text.text, settings.language);
  // -1 marks offsets where no code point starts: inside a surrogate pair or in text no run covers.
  // The extra entry stands for the end of the text.
  std::vector<int> indexOfOffset(text.text.size() + 1, -1);
  for (std::size_t i = 0; i < cps.size(); ++i) indexOfOffset[static_cast<std::size_t>(cps[i].offset)] = static_cast<int>(i);
  indexOfOffset[text.text.size()] = static_cast<int>(cps.size());

  LineFiller filler(cps, settings);
  int segStart = 0;
  bool lastHard = false;
  for (const BreakPoint& bp : points) {
    int at = bp.offset >= 0 && bp.offset <= static_cast<int>(text.text.size()) ? indexOfOffset[static_cast<std::size_t>(bp.offset)] : -1;
    // Drops breaks without a code point (-1) and those that would make an empty segment.
    if (at <= segStart) continue;
    filler.AddSegment(segStart, at, bp.hard);
    segStart = at;
    lastHard = bp.hard;
  }
  if (segStart < static_cast<int>(cps.size())) {
    filler.AddSegment(segStart, static_cast<int>(cps.size()), false);
    lastHard = false;
  }
  std::vector<LineSpan> spans = filler.Finish(lastHard);

  // Line boxes
  float top = 0;
  for (const LineSpan& span : spans) {
    LaidLine line;
    float ascent = 0, descent = 0, height = 0;
    if (span.first < span.last) {
      for (int i = span.first; i < span.last; ++i) {
        const GlyphMeasure& m = cps[static_cast<std::size_t>(i)].m;
        ascent = std::max(ascent, m.ascent);
        descent = std::max(descent, m.descent);
        height = std::max(height, m.lineHeight);
      }
    } else {
      // An empty last line (after a final line feed) has the height of the last style
      const GlyphMeasure& m = cps.back().m;
      ascent = m.ascent;
      descent = m.descent;
      height = m.lineHeight;
    }
    // A font's line height can be less than its ascent plus descent; the box grows to hold both.
    height = std::max(height, ascent + descent);
    line.top = top;
    line.height = height;
    line.baseline = top + ascent;
    line.begin = span.first < static_cast<int>(cps.size()) ? cps[static_cast<std::size_t>(span.first)].offset
                                                            : static_cast<int>(text.text.size());
    line.end = span.last < static_cast<int>(cps.size()) ? cps[static_cast<std::size_t>(span.last)].offset
                                                         : static_cast<int>(text.text.size());
    float pen = 0;
    line.firstGlyph = static_cast<int>(out.glyphs.size());
    for (int i = span.first; i < span.last; ++i) {
      const Cp& c = cps[static_cast<std::size_t>(i)];
      // The first code point's kerning is left out, as it was when the line was filled.
      if (i != span.first) pen += c.kern;
      if (!c.lineFeed && c.cp != u'\t') out.glyphs.push_back({c.cp, pen, 0, c.style, c.offset});
      pen += c.advance;
      if (!c.space) line.width = pen;
    }
    line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;

    // With height 50 and lines of 20, the third ends at 60 and is dropped with its glyphs and all
    // later lines. Even the first line can go, leaving no lines.
    if (settings.truncate && line.top + line.height > settings.height + Epsilon) {
      out.glyphs.resize(static_cast<std::size_t>(line.firstGlyph));
      out.truncated = true;
      break;
    }
    out.lines.push_back(line);
    // Spacing stretches the step between tops, not the box: two lines of 20 at 1.5 have tops 0 and
    // 30 and a content height of 50.
    top += height * settings.lineSpacing;
  }

  if (!out.lines.empty()) out.contentHeight = out.lines.back().top + out.lines.back().height;
  float dy = 0;
  switch (settings.vAlign) {
    case VAlign::Top: dy = 0; break;
    // Content taller than the rectangle gives a negative shift: 50 in 40 starts at -5 and
    // overhangs equally at both ends.
    case VAlign::Middle: dy = (settings.height - out.contentHeight) * 0.5f; break;
    case VAlign::Bottom: dy = settings.height - out.contentHeight; break;
  }
  for (LaidLine& line : out.lines) {
    out.contentWidth = std::max(out.contentWidth, line.width);
    float dx = 0;
    switch (settings.hAlign) {
      case HAlign::Left: dx = 0; break;
      case HAlign::Center: dx = (settings.width - line.width) * 0.5f; break;
      case HAlign::Right: dx = settings.width - line.width; break;
    }
    // Whole pixels keep glyph bitmaps sharp
    line.x = std::round(dx);
    line.top = std::round(line.top + dy);
    line.baseline = std::round(line.baseline + dy);
    for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      LaidGlyph& glyph = out.glyphs[static_cast<std::size_t>(g)];
      // Glyph x was relative to the line until here. Rounding the summed position, not each
      // advance, keeps errors from adding up along the line.
      glyph.x = std::round(glyph.x + line.x);
      glyph.baseline = line.baseline;
    }
  }
  return out;
}

// Built from the glyphs, so tabs, which have none, are missing from the strings.
std::vector<std::string> LineTexts(const StyledText& text, const TextLayout& layout) {
  std::vector<std::string> result;
  for (const LaidLine& line : layout.lines) {
    std::string s;
    for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      text::AppendUtf8(s, layout.glyphs[static_cast<std::size_t>(g)].codePoint);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    result.push_back(std::move(s));
  }
  return result;
}

}  // namespace tv
