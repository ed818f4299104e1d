/*
 * Checks the text speed buttons, which change the typewriter interval in steps of 0.005 between 0
 * and 0.15. A smaller interval means faster text.
 */
#include <gtest/gtest.h>

#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

class TextSpeed : public ShellFixture {
 protected:
  void SetUp() override { AddStory(); }
};

// From 0.025 the presses give 0.020, 0.015, 0.010, 0.005 and 0. Comparing exactly matters at the
// end, where a small remainder would keep the typewriter from being fully off.
TEST_F(TextSpeed, FivePressesFasterFromTheDefaultReachZeroExactly) {
  EXPECT_EQ(story->typewriterInterval, 0.025f);
  for (int k = 4; k >= 0; --k) {
    Click("Button_TextFaster");
    EXPECT_EQ(story->typewriterInterval, static_cast<float>(k * 0.005)) << k;
  }
  EXPECT_EQ(story->typewriterInterval, 0.0f);
  // One more press at the limit must not go below zero.
  Click("Button_TextFaster");
  EXPECT_EQ(story->typewriterInterval, 0.0f);
}

// The multiples run from 6 * 0.005 = 0.03 to 30 * 0.005 = 0.15.
TEST_F(TextSpeed, TwentyFivePressesSlowerFromTheDefaultReachTheMaximumExactly) {
  for (int k = 6; k <= 30; ++k) {
    Click("Button_TextSlower");
    // Every step lies on the float nearest to the multiple: no drift
    EXPECT_EQ(story->typewriterInterval, static_cast<float>(k * 0.005)) << k;
  }
  EXPECT_EQ(story->typewriterInterval, 0.15f);
  Click("Button_TextSlower");
  EXPECT_EQ(story->typewriterInterval, 0.15f);
}

// Faster text only guards the lower end, so 0.2 becomes 0.195, still above the maximum. Slower
// text guards the upper end and pulls 0.2 down to 0.15. A value between steps is not rounded to
// one: 0.0237 gives 0.0187, and 0.002 stops at 0.
TEST_F(TextSpeed, ValuesFromTheSceneOutsideTheRangeOrBetweenSteps) {
  story->typewriterInterval = 0.2f;
  story->FasterText();
  EXPECT_EQ(story->typewriterInterval, 0.195f);
  story->typewriterInterval = 0.2f;
  story->SlowerText();
  EXPECT_EQ(story->typewriterInterval, 0.15f);
  story->typewriterInterval = 0.0237f;
  story->FasterText();
  EXPECT_FLOAT_EQ(story->typewriterInterval, 0.0187f);
  story->typewriterInterval = 0.002f;
  story->FasterText();
  EXPECT_EQ(story->typewriterInterval, 0.0f);
}

}  // namespace
}  // namespace tovalen
