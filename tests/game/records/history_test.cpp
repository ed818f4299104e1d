/*
 * Tests the story component's history log from playback to the paged panel. Entries arrive through
 * playback or AddHistory, opening the panel jumps to the newest page, and turning a page rebuilds
 * the pages from the current log and keeps the index in range. The tests read the result from the
 * page text, the counter and the state of the two buttons.
 */
#include <gtest/gtest.h>

#include "support/records_fixture.hpp"

namespace tovalen {
namespace {

class History : public RecordsFixture {
 protected:
  // Empties the log so that entry numbers and page counts depend only on what the test adds.
  void Open() {
    AddRecordsStory("#NODE a\n一");
    story->history.clear();
  }
};

TEST_F(History, EntriesFromPlayback) {
  AddRecordsStory("#NODE a\n晚上八点\n林：\n林：你好\n@CHOICE 走->a\n选吧");
  StartGame("a");
  for (int i = 0; i < 3; ++i) story->Next();
  // The empty body adds nothing, the choice line adds nothing
  EXPECT_EQ(story->history, (std::vector<std::string>{"旁白：晚上八点", "林：你好"}));
}

TEST_F(History, KeepsTheNewest120) {
  Open();
  // One entry over the limit: number 1 is dropped and number 2 becomes the oldest.
  for (int i = 1; i <= 121; ++i) story->AddHistory("林", std::to_string(i));
  ASSERT_EQ(story->history.size(), 120u);
  EXPECT_EQ(story->history.front(), "林：2");
  EXPECT_EQ(story->history.back(), "林：121");
  story->AddHistory("林", "");
  EXPECT_EQ(story->history.size(), 120u);
}

TEST_F(History, EmptyLogPanel) {
  Open();
  story->OpenHistoryPanel();
  EXPECT_TRUE(historyRoot->activeSelf());
  EXPECT_EQ(historyText->text, "暂无历史记录。");
  EXPECT_EQ(historyPageText->text, "1 / 1");
  EXPECT_FALSE(historyPrev->interactable);
  EXPECT_FALSE(historyNext->interactable);
  story->NextHistoryPage();
  story->PrevHistoryPage();
  EXPECT_EQ(story->historyPage, 0);
}

TEST_F(History, OpensOnTheNewestPageAndTurns) {
  Open();
  // Odd numbers have no speaker and become narrator entries. At 8 per page, 20 entries give 8, 8
  // and 4, so the last page starts with number 17.
  for (int i = 1; i <= 20; ++i) story->AddHistory(i % 2 ? "" : "林", "第" + std::to_string(i) + "句");
  story->OpenHistoryPanel();
  EXPECT_EQ(story->historyPages.size(), 3u);
  EXPECT_EQ(story->historyPage, 2);
  EXPECT_EQ(historyPageText->text, "3 / 3");
  EXPECT_EQ(historyText->text, "旁白：第17句\n\n林：第18句\n\n旁白：第19句\n\n林：第20句");
  EXPECT_TRUE(historyPrev->interactable);
  EXPECT_FALSE(historyNext->interactable);

  story->PrevHistoryPage();
  story->PrevHistoryPage();
  story->PrevHistoryPage();
  EXPECT_EQ(historyPageText->text, "1 / 3");
  EXPECT_EQ(historyText->text.rfind("旁白：第1句\n\n林：第2句", 0), 0u);
  EXPECT_FALSE(historyPrev->interactable);
  EXPECT_TRUE(historyNext->interactable);

  // Turning rebuilds from the log as it is now
  for (int i = 0; i < 4; ++i) story->AddHistory("林", "新");
  story->NextHistoryPage();
  EXPECT_EQ(historyPageText->text, "2 / 3");
  story->NextHistoryPage();
  story->NextHistoryPage();
  EXPECT_EQ(historyPageText->text, "3 / 3");
  EXPECT_TRUE(historyText->text.ends_with("\n\n林：新")) << historyText->text;
}

TEST_F(History, AShrunkPageCountClampsTheShownPage) {
  Open();
  for (int i = 0; i < 20; ++i) story->AddHistory("林", "x");
  story->OpenHistoryPanel();
  // At 30 per page all 20 entries fit on one page, so the shown index 2 no longer exists.
  story->historyItemsPerPage = 30;
  story->RefreshHistoryPanel();
  EXPECT_EQ(story->historyPage, 0);
  EXPECT_EQ(historyPageText->text, "1 / 1");
}

}  // namespace
}  // namespace tovalen
