// The marks `tovalen new` leaves in a game's texts where the author must write something
// (`【待设置 更新日期】`), found again so that `tovalen lint --publish` can name each one.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   for (const PlaceholderMark& m : FindPlaceholderMarks(policyText)) Report(m.line, m.text);
//
// A mark runs from `【待设置` to the next `】` on its line (to the line's end without
// one). Line numbers are 1-based and count every LF, CRLF or lone CR.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tovalen::app {

inline constexpr std::string_view PlaceholderMarkStart = "【待设置";

struct PlaceholderMark {
  std::size_t line = 0;
  std::string text;  // the whole mark, brackets included
};

std::vector<PlaceholderMark> FindPlaceholderMarks(std::string_view text);

}  // namespace tovalen::app
