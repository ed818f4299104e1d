// History entries and their paging.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   std::string e = HistoryEntry("", "晚上八点");          // "旁白：晚上八点"
//   auto pages = BuildHistoryPageTexts(history, 8, 1000);  // entries joined by "\n\n"
//
// A page closes before an entry when it already holds itemsPerPage entries, or when it
// is not empty and the entry would take its character sum above charsPerPage. Lengths
// are UTF-16 code units; the separators do not count. An entry longer than the limit
// gets a page of its own. The limits used are at least 1 entry and 300 characters.
#pragma once

#include <string>
#include <vector>

namespace tovalen {

// Most entries the log keeps; the oldest goes first
inline constexpr int HistoryCapacity = 120;
inline constexpr const char* HistoryEmptyText = "暂无历史记录。";

// "speaker：body", with "旁白" for an empty speaker
std::string HistoryEntry(const std::string& speaker, const std::string& body);

std::vector<std::string> BuildHistoryPageTexts(const std::vector<std::string>& history, int itemsPerPage,
                                               int charsPerPage);

}  // namespace tovalen
