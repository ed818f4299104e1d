// Line-break opportunities of a text by the Unicode line-breaking algorithm (ICU), by the
// rules of the text's language: the strict style of Chinese and Japanese (also for no
// language given), the language's own rules otherwise (English: at spaces and after
// hyphens, never inside a word).
//
//   std::vector<tv::BreakPoint> points = tv::FindLineBreaks(u"你好，世界。Hello world");
//   auto english = tv::FindLineBreaks(u"Hello world", "en");
//   // a line may end before points[i].offset; hard points follow a line feed
//
// Invariants: offsets are ascending UTF-16 offsets in (0, size]; the last point is the
// end of the text. A line may break between CJK characters, Latin words stay whole and
// closing punctuation (，。！？、；：」』）》...) is never placed at a line start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct BreakPoint {
  int offset = 0;     // a line may start here
  bool hard = false;  // mandatory (after a line feed or other hard break)
};

// language: a BCP 47 tag ("en", "zh-Hant"); empty: Chinese
std::vector<BreakPoint> FindLineBreaks(std::u16string_view text, std::string_view language = {});

// The ICU locale whose line rules FindLineBreaks uses for a language tag
std::string LineBreakLocale(std::string_view language);

}  // namespace tv
