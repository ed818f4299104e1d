/*
 * Pins down which marks are found in a text, in order, and the line reported for each.
 */
#include "app/author/placeholder_marks.hpp"

#include <gtest/gtest.h>

namespace tovalen::app {
namespace {

TEST(PlaceholderMarks, EachMarkWithItsLineUnderEveryLineEnd) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::size_t, std::string>> marks;
  } cases[] = {
      {"", {}},
      {"没有要填的。\n【待设置】不是标记以外的【括号】", {{2, "【待设置】"}}},
      {"a\r\nb【待设置 名称】c【待设置 日期】\rd\n\n【待设置 联系方式", {{2, "【待设置 名称】"}, {2, "【待设置 日期】"}, {5, "【待设置 联系方式"}}},
      {"【待设置 没有收尾\n下一行】", {{1, "【待设置 没有收尾"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::size_t, std::string>> got;
    for (const PlaceholderMark& m : FindPlaceholderMarks(c.text)) got.emplace_back(m.line, m.text);
    EXPECT_EQ(got, c.marks) << c.text;
  }
}

}  // namespace
}  // namespace tovalen::app
