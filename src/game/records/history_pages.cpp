/*
 * Pages the history log in one pass: entries gather in a working page, which is pushed out when
 * the next entry does not fit and once more after the loop.
 */
#include "game/records/history_pages.hpp"

#include <algorithm>

#include "engine/text/utf8.hpp"

namespace tovalen {

std::string HistoryEntry(const std::string& speaker, const std::string& body) {
  return (speaker.empty() ? std::string("旁白") : speaker) + "：" + body;
}

std::vector<std::string> BuildHistoryPageTexts(const std::vector<std::string>& history, int itemsPerPage,
                                               int charsPerPage) {
  std::vector<std::string> pages;
  if (history.empty()) return pages;
  const int itemLimit = std::max(itemsPerPage, 1);
  const long long charLimit = std::max(charsPerPage, 300);

  std::string page;
  int items = 0;
  long long sum = 0;
  for (const std::string& entry : history) {
    const long long len = tv::text::Utf16Length(entry);
    // With a limit of 300, entries of 200 and 150 part, as 350 > 300; items > 0 stops an overlong
    // entry from pushing an empty page.
    if (items >= itemLimit || (items > 0 && sum + len > charLimit)) {
      pages.push_back(std::move(page));
      page.clear();
      items = 0;
      sum = 0;
    }
    if (items > 0) page += "\n\n";
    page += entry;
    ++items;
    sum += len;
  }
  if (items > 0) pages.push_back(std::move(page));
  return pages;
}

}  // namespace tovalen
