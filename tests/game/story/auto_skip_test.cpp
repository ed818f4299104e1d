/*
 * Steps a running story through time and checks when auto mode and skip mode move it to another
 * line, and what their labels show. Each test builds a script, starts the game and only then
 * switches a mode on. Auto waits for typing to end and then for a delay, while skip completes
 * texts at once and advances in a loop held in skipRoutine. The tests also cover what interrupts
 * the modes: a manual advance, the menu and an open overlay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/story_fixture.hpp"

namespace tovalen {
namespace {

class AutoSkip : public StoryFixture {};

// Each character takes several bytes in UTF-8, so the expected typing time of 0.5 s, or 0.025 s
// per interval, holds only if characters are counted and not bytes.
constexpr const char* TwentyChars = "一二三四五六七八九十一二三四五六七八九十";

// The number in each text starts at 0 and equals the line's index, so the text on screen can be
// checked against currentLineIndex.
std::string Lines(int count) {
  std::string s = "#NODE a\n";
  for (int i = 0; i < count; ++i) s += "第" + std::to_string(i) + "句话\n";
  return s;
}

TEST_F(AutoSkip, AutoAdvancesAboutTwoSecondsAfterATwentyCharacterLine) {
  AddStory(std::string("#NODE a\n") + TwentyChars + "\n下一句");
  StartGame();
  // Typing began with StartGame, so the time is measured from here and not from a later moment.
  const double shownAt = Now();
  story->SetAuto(true);
  EXPECT_EQ(autoLabel->text, "自动中");
  // The 300 is only an upper limit that keeps a broken advance from looping forever; the time
  // itself is checked below.
  ASSERT_TRUE(StepUntil([&] { return story->currentLineIndex == 1; }, 300));
  // Typing ends after 20 intervals (0.5 s), the advance follows autoPlayDelay (1.5 s) later
  EXPECT_NEAR(Now() - shownAt, 2.0, Frame + 1e-4);
}

TEST_F(AutoSkip, AutoChainsAndManualAdvanceRestartsTheWait) {
  AddStory("#NODE a\n一\n二\n三\n四", [](TovalenRovuvuDE& s) { s.useTypewriter = false; });
  StartGame();
  story->SetAuto(true);
  StepSeconds(1.0);
  story->Next();  // manual advance to line 1
  const double manualAt = Now();
  ASSERT_TRUE(StepUntil([&] { return story->currentLineIndex == 2; }, 300));
  EXPECT_NEAR(Now() - manualAt, 1.5, Frame + 1e-4);
  ASSERT_TRUE(StepUntil([&] { return story->currentLineIndex == 3; }, 300));
}

TEST_F(AutoSkip, AutoOffAndDisabled) {
  AddStory("#NODE a\n一\n二", [](TovalenRovuvuDE& s) { s.useTypewriter = false; });
  StartGame();
  story->ToggleAuto();
  story->ToggleAuto();
  EXPECT_FALSE(story->autoPlay);
  EXPECT_EQ(autoLabel->text, "自动");
  StepSeconds(3);
  EXPECT_EQ(story->currentLineIndex, 0);

  story->enableAutoPlay = false;
  story->ToggleAuto();
  EXPECT_FALSE(story->autoPlay);
  EXPECT_EQ(autoLabel->text, "自动");
}

TEST_F(AutoSkip, SkipShowsTextsAtOnceAndAdvancesOneLinePerDelay) {
  AddStory(Lines(40));
  StartGame();
  ASSERT_TRUE(story->isTyping);
  const double t0 = Now();
  story->SetSkip(true);
  EXPECT_EQ(skipLabel->text, "快进中");
  // The first step runs at once: typing completed, then the next line shown whole
  EXPECT_EQ(story->currentLineIndex, 1);
  EXPECT_FALSE(story->isTyping);
  EXPECT_EQ(bodyText->text, "第1句话");
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    const double elapsed = Now() - t0;
    const int expected = 1 + static_cast<int>(std::floor((elapsed + 1e-4) / 0.035));
    ASSERT_EQ(story->currentLineIndex, expected) << "at " << elapsed << " s";
    ASSERT_FALSE(story->isTyping);
    ASSERT_EQ(bodyText->text, "第" + std::to_string(expected) + "句话");
  }
}

TEST_F(AutoSkip, SkipSwitchesAutoOffAndStopsWhenSwitchedOff) {
  AddStory(Lines(40));
  StartGame();
  story->SetAuto(true);
  story->SetSkip(true);
  EXPECT_FALSE(story->autoPlay);
  EXPECT_EQ(autoLabel->text, "自动");
  story->SetSkip(true);  // no second loop
  StepSeconds(0.2);
  const int before = story->currentLineIndex;
  EXPECT_NEAR(before, 1 + 0.2 / 0.035, 1.01);
  story->ToggleSkip();
  EXPECT_EQ(skipLabel->text, "快进");
  EXPECT_FALSE(story->skipRoutine);
  StepSeconds(0.5);
  EXPECT_EQ(story->currentLineIndex, before);
}

TEST_F(AutoSkip, SkipDisabledStaysOff) {
  AddStory(Lines(3), [](TovalenRovuvuDE& s) { s.enableSkip = false; });
  StartGame();
  story->ToggleSkip();
  EXPECT_FALSE(story->skipMode);
  EXPECT_EQ(skipLabel->text, "快进");
  EXPECT_EQ(story->currentLineIndex, 0);
}

TEST_F(AutoSkip, SkipLoopEndsInMenuButKeepsTheMode) {
  AddStory(Lines(40));
  StartGame();
  story->SetSkip(true);
  Step(3);
  story->inMenu = true;
  Step(3);
  EXPECT_TRUE(story->skipMode);
  // The loop ends by itself once it sees the menu, so the mode flag can be on while no routine is
  // running.
  EXPECT_FALSE(story->skipRoutine);
  const int index = story->currentLineIndex;
  StepSeconds(0.3);
  EXPECT_EQ(story->currentLineIndex, index);
}

TEST_F(AutoSkip, OverlayOpenStopsAutoAdvance) {
  AddStory("#NODE a\n一\n二\n三", [](TovalenRovuvuDE& s) { s.useTypewriter = false; });
  StartGame();
  story->SetAuto(true);
  saveLoadRoot->SetActive(true);
  StepSeconds(3);
  EXPECT_EQ(story->currentLineIndex, 0);
  saveLoadRoot->SetActive(false);
  StepSeconds(3);
  EXPECT_EQ(story->currentLineIndex, 0);  // stays until the player advances
  EXPECT_TRUE(story->autoPlay);
  story->Next();
  ASSERT_TRUE(StepUntil([&] { return story->currentLineIndex == 2; }, 200));
}

TEST_F(AutoSkip, OverlayOpenPausesSkipUntilItCloses) {
  AddStory(Lines(40));
  StartGame();
  story->SetSkip(true);
  Step(4);
  saveLoadRoot->SetActive(true);
  const int index = story->currentLineIndex;
  StepSeconds(0.5);
  EXPECT_EQ(story->currentLineIndex, index);
  // Unlike in the menu, the loop stays alive while the overlay is open, so it can carry on after
  // closing without being switched on again.
  EXPECT_TRUE(story->skipRoutine);
  saveLoadRoot->SetActive(false);
  StepSeconds(0.2);
  EXPECT_GT(story->currentLineIndex, index);
}

TEST_F(AutoSkip, SkipWithoutEndingKeepsAdvancingPastTheEnd) {
  AddStory("#NODE a\n一\n二", [](TovalenRovuvuDE& s) { s.playEndingAfterStory = false; });
  StartGame();
  story->SetSkip(true);
  StepSeconds(0.35);
  // The script has only two lines, so the index runs far past the end. About ten delays fit into
  // 0.35 s, and 8 leaves room for frame timing.
  EXPECT_GE(story->currentLineIndex, 8);
  EXPECT_EQ(bodyText->text, "剧情已结束。");
  EXPECT_TRUE(story->skipMode);
}

TEST_F(AutoSkip, AutoPassesChoiceLines) {
  AddStory("#NODE a\n@CHOICE 走->b\n选\n后面\n#NODE b\nb", [](TovalenRovuvuDE& s) { s.useTypewriter = false; });
  StartGame("a");
  story->SetAuto(true);
  ASSERT_TRUE(StepUntil([&] { return story->currentLineIndex == 1; }, 200));
  // Auto moves on to the next line of the same node and does not pick the choice, which would have
  // led to node b.
  EXPECT_EQ(bodyText->text, "后面");
}

}  // namespace
}  // namespace tovalen
