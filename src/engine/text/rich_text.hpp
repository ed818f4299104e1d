// The text model of labels' markup, one reading of it for the layout, the typewriter and
// whatever reports what a label shows: the rich-text subset <b>, <i>, <color=...> and
// <size=N>, parsed into styled runs; <noparse>...</noparse> shows what it holds as written.
//
//   tv::RichTextStyle base{.size = 36, .color = tv::Color::White()};
//   tv::StyledText st = tv::ParseRichText("a <b>bold</b> word", base, /*richText=*/true);
//   for (const tv::StyledRun& run : st.runs) ...   // st.text is UTF-16
//   std::u16string shown = tv::VisibleText("a <b>bold</b>", true);   // u"a bold"
//
// Invariants: never fails. A tag is honoured only when it is known, well formed and
// closed by its matching end tag in proper nesting; every other '<' sequence is shown
// as text. Runs cover the visible text without gaps, in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace tv {

struct RichTextStyle {
  bool bold = false;
  bool italic = false;
  int size = 14;  // in the caller's units (the layout works in pixels)
  Color color = Color::White();
  friend bool operator==(const RichTextStyle&, const RichTextStyle&) = default;
};

struct StyledRun {
  int begin = 0;  // UTF-16 offsets into StyledText::text
  int end = 0;
  RichTextStyle style;
};

struct StyledText {
  std::u16string text;  // visible text, tags removed
  std::vector<StyledRun> runs;
};

// Colour from "#RRGGBB", "#RRGGBBAA" or a named colour (red, green, blue, white,
// black, yellow, cyan, magenta, grey/gray, orange, purple, brown, lightblue, ...)
std::optional<Color> ParseColorValue(std::string_view value);

// With richText off the text is one run of the base style; invalid UTF-8 shows U+FFFD
StyledText ParseRichText(std::string_view utf8, const RichTextStyle& base, bool richText);

// What the markup shows, tags removed, in UTF-16 units: a typewriter types one unit a step
std::u16string VisibleText(std::string_view utf8, bool richText);

// The text as markup that shows it as written, whatever '<' sequences it holds (for text
// from outside, such as a player's name, placed into a label's markup)
std::string EscapeRichText(std::string_view text);

// Bytes of the source that hold its first `units` UTF-16 units of visible text (honoured
// tags take none): the source as far as a typewriter showing that many units has typed
std::size_t SourcePrefixOfVisible(std::string_view utf8, int units, bool richText);

}  // namespace tv
