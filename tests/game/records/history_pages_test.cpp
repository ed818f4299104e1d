/*
 * Checks how the history log is cut into page texts and how a single entry is written.
 * BuildHistoryPageTexts fills pages in log order under two limits, entries per page and UTF-16
 * units per page, and starts a new page when the next entry would break either one. The table
 * compares only the number of entries per page, counted back from the separators; the joined text
 * and the narrator label used for an empty speaker have tests of their own.
 */
#include "game/records/history_pages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovalen {
namespace {

// An entry of exactly `units` UTF-16 code units made of one repeated character
std::string Entry(int units, const std::string& ch = "字") {
  std::string s;
  for (int i = 0; i < units; ++i) s += ch;
  return s;
}

// Entries per page: separators counted back out of each page text
std::vector<int> EntriesPerPage(const std::vector<std::string>& pages) {
  std::vector<int> out;
  for (const std::string& p : pages) {
    // Starts at 1 because n entries have n - 1 separators. Two empty entries join to a bare
    // separator and still count as 2.
    int n = 1;
    for (std::size_t at = p.find("\n\n"); at != std::string::npos; at = p.find("\n\n", at + 2)) ++n;
    out.push_back(n);
  }
  return out;
}

TEST(HistoryPages, SplitsByItemsAndCharacters) {
  struct Case {
    const char* name;
    std::vector<std::string> history;
    int items, chars;
    std::vector<int> perPage;
  };
  // Worked cases: 400 + 400 = 800 fits into 1000, a third entry would make 1200, hence 2, 2, 1.
  // 500 + 500 fits exactly, so separators are not counted. An entry over the limit is kept whole
  // on its own page.
  const Case cases[] = {
      {"empty log", {}, 8, 1000, {}},
      {"20 short entries", std::vector<std::string>(20, "林：你好"), 8, 1000, {8, 8, 4}},
      {"400-character entries", std::vector<std::string>(5, Entry(400)), 8, 1000, {2, 2, 1}},
      {"one 1500-character entry", {Entry(1500)}, 8, 1000, {1}},
      {"long entry between short ones", {"a", Entry(1500), "b"}, 8, 1000, {1, 1, 1}},
      {"sum may reach the limit exactly", {Entry(500), Entry(500), "c"}, 8, 1000, {2, 1}},
      {"items below 1 count as 1", std::vector<std::string>(3, "x"), 0, 1000, {1, 1, 1}},
      {"chars below 300 count as 300", std::vector<std::string>(4, Entry(150)), 8, 100, {2, 2}},
      // Characters outside the BMP count two units each: 200 of them are 400 units
      {"surrogate pairs", std::vector<std::string>(3, Entry(200, "😀")), 8, 1000, {2, 1}},
      {"empty entries count 0", {"", "", ""}, 2, 1000, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pages = BuildHistoryPageTexts(c.history, c.items, c.chars);
    EXPECT_EQ(EntriesPerPage(pages), c.perPage);
  }
}

TEST(HistoryPages, JoinsEntriesWithOneEmptyLine) {
  auto pages = BuildHistoryPageTexts({"林：一", "旁白：二", "林：三"}, 2, 1000);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], "林：一\n\n旁白：二");
  EXPECT_EQ(pages[1], "林：三");
}

TEST(HistoryPages, EntryText) {
  EXPECT_EQ(HistoryEntry("林", "你好"), "林：你好");
  EXPECT_EQ(HistoryEntry("", "晚上八点"), "旁白：晚上八点");
}

}  // namespace
}  // namespace tovalen
