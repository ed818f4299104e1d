// Line-break opportunities of a text by the Unicode line-breaking algorithm (ICU), in
// the strict style used for Chinese.
//
//   std::vector<tv::BreakPoint> points = tv::FindLineBreaks(u"你好，世界。Hello world");
//   // a line may end before points[i].offset; hard points follow a line feed
//
// Invariants: offsets are ascending UTF-16 offsets in (0, size]; the last point is the
// end of the text. A line may break between CJK characters, Latin words stay whole and
// closing punctuation (，。！？、；：」』）》...) is never placed at a line start.
#pragma once

#include <string_view>
#include <vector>

namespace tv {

struct BreakPoint {
  int offset = 0;     // a line may start here
  bool hard = false;  // mandatory (after a line feed or other hard break)
};

std::vector<BreakPoint> FindLineBreaks(std::u16string_view text);

}  // namespace tv
