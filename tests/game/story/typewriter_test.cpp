#include <gtest/gtest.h>

#include "engine/text/utf8.hpp"
#include "support/story_fixture.hpp"

namespace tovalen {
namespace {

class Typewriter : public StoryFixture {};

TEST_F(Typewriter, TenCharactersCompleteAfterNineIntervalsAndIdleAfterTen) {
  AddStory("#NODE a\n一二三四五六七八九十");
  const double t0 = Now();
  StartGame();
  EXPECT_TRUE(story->isTyping);
  EXPECT_EQ(Shown(bodyText), "一");  // the first character at once

  // Negative means not seen yet, so that the predicate below stores only the first moment of each
  // event.
  double completeAt = -1;
  double idleAt = -1;
  ASSERT_TRUE(StepUntil([&] {
    if (completeAt < 0 && Shown(bodyText) == "一二三四五六七八九十") completeAt = Now() - t0;
    if (idleAt < 0 && !story->isTyping) idleAt = Now() - t0;
    return idleAt >= 0;
  }));
  // Frames fall every 1/60 s: the first frame at or after each deadline shows the change
  EXPECT_GE(completeAt, 0.225 - 1e-4);
  // At 0.025 s per character the nine waits end at 0.225 s, which is 13.5 frames, so the text is
  // complete on frame 14. The tenth wait ends at 0.25 s, exactly on frame 15.
  EXPECT_LT(completeAt, 0.225 + Frame);
  EXPECT_NEAR(idleAt, 0.25, 1e-4);
  EXPECT_EQ(Shown(bodyText), "一二三四五六七八九十");
}

TEST_F(Typewriter, OneCodeUnitPerIntervalAndPairsTakeTwoSteps) {
  AddStory("#NODE a\na😀b", [](TovalenRovuvuDE& s) { s.typewriterInterval = 0.05f; });
  StartGame();
  const double t0 = Now();
  std::vector<std::string> seen{Shown(bodyText)};
  std::vector<int> revealed{bodyText->visibleCharacters};
  while (story->isTyping && Now() - t0 < 1) {
    Step();
    if (seen.back() != Shown(bodyText)) seen.push_back(Shown(bodyText));
    if (revealed.back() != bodyText->visibleCharacters) revealed.push_back(bodyText->visibleCharacters);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "a😀", "a😀b"}));
  // The label is never told to reveal half of the pair (unit 2)
  EXPECT_EQ(revealed, (std::vector<int>{1, 3, 4, -1}));
  // Four code units: idle four intervals after the start
  EXPECT_NEAR(Now() - t0, 0.2, Frame);
}

TEST_F(Typewriter, IntervalIsReadBeforeEveryWait) {
  AddStory("#NODE a\n一二三四五六七八九十");
  StartGame();
  StepSeconds(0.05);
  const int typed = tv::text::Utf16Length(Shown(bodyText));
  // A wait already running keeps its old length. In 0.3 s that allows one character from the old
  // wait and three at the new pace, hence the upper bound of four.
  story->typewriterInterval = 0.1f;
  StepSeconds(0.3);
  // At most one character at the old pace, then one per 0.1 s
  EXPECT_LE(tv::text::Utf16Length(Shown(bodyText)), typed + 4);
  EXPECT_GE(tv::text::Utf16Length(Shown(bodyText)), typed + 2);
  EXPECT_TRUE(story->isTyping);
}

TEST_F(Typewriter, AdvanceDuringTypingOnlyCompletesTheText) {
  AddStory("#NODE a\n第一句很长很长很长\n第二句");
  StartGame();
  Step(3);
  ASSERT_TRUE(story->isTyping);
  story->Next();
  EXPECT_EQ(Shown(bodyText), "第一句很长很长很长");
  EXPECT_FALSE(story->isTyping);
  EXPECT_EQ(story->currentLineIndex, 0);
  // Long enough for a routine still running to write again, which would replace the full text with
  // a shorter beginning of it.
  Step(30);
  EXPECT_EQ(Shown(bodyText), "第一句很长很长很长");  // the stopped routine types no more

  story->Next();
  EXPECT_EQ(story->currentLineIndex, 1);
  StepSeconds(0.2);
  EXPECT_EQ(Shown(bodyText), "第二句");
}

TEST_F(Typewriter, FinishingAChoicePromptShowsTheWholePrompt) {
  AddStory("#NODE a\n@CHOICE 走->a\n选");
  StartGame();
  ASSERT_TRUE(story->isTyping);
  story->FinishTypingImmediately();
  // The script does not contain this prompt. Its trailing space counts, so the text must be shown
  // untrimmed.
  EXPECT_EQ(Shown(bodyText), "请选择接下来的行动。 ");
}

TEST_F(Typewriter, OffShowsTextAtOnce) {
  AddStory("#NODE a\n一二三", [](TovalenRovuvuDE& s) { s.useTypewriter = false; });
  StartGame();
  EXPECT_FALSE(story->isTyping);
  EXPECT_FALSE(story->typingRoutine);
  EXPECT_EQ(Shown(bodyText), "一二三");
}

TEST_F(Typewriter, SkipModeShowsTextAtOnce) {
  AddStory("#NODE a\n一二三");
  // Set before StartGame, because that call already shows the first line.
  story->skipMode = true;  // the flag alone, without the skip loop
  StartGame();
  EXPECT_FALSE(story->isTyping);
  EXPECT_FALSE(story->typingRoutine);
  EXPECT_EQ(Shown(bodyText), "一二三");
}

TEST_F(Typewriter, EmptyTextEndsAtOnce) {
  // The full-width colon splits off the speaker and leaves an empty body. Typing must then end
  // without waiting even one interval.
  AddStory("#NODE a\n林：");
  StartGame();
  EXPECT_FALSE(story->isTyping);
  EXPECT_EQ(Shown(bodyText), "");
  EXPECT_EQ(nameText->text, "林");
}

}  // namespace
}  // namespace tovalen
