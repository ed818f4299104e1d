/*
 * Searches each row on its own, so an unclosed mark cannot swallow the rows below it.
 */
#include "app/author/placeholder_marks.hpp"

namespace tovalen::app {

std::vector<PlaceholderMark> FindPlaceholderMarks(std::string_view text) {
  constexpr std::string_view Close = "】";
  std::vector<PlaceholderMark> marks;
  std::size_t line = 1;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view row = text.substr(start, end - start);
    for (std::size_t at = row.find(PlaceholderMarkStart); at != std::string_view::npos;) {
      std::size_t close = row.find(Close, at + PlaceholderMarkStart.size());
      std::size_t stop = close == std::string_view::npos ? row.size() : close + Close.size();
      marks.push_back(PlaceholderMark{line, std::string(row.substr(at, stop - at))});
      // The search goes on after the whole mark, so a second opening inside it is not reported
      // again.
      at = row.find(PlaceholderMarkStart, stop);
    }
    if (end == text.size()) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++line;
  }
  return marks;
}

}  // namespace tovalen::app
