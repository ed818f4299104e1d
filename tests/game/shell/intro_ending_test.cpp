/*
 * Plays the opening countdown and the ending credits one simulated frame at a time and checks what
 * is on screen at chosen moments. Both fixtures add a story in SetUp, and tests that need other
 * durations or switches set them on it before the screen is shown. ShowIntro and ShowEnding run
 * their first pass at once, so n further frames make n + 1 passes of 1/60 second. Both screens
 * hand over to the main menu: the intro by itself or by a skip, the ending only when the player
 * leaves it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

class Intro : public ShellFixture {
 protected:
  void SetUp() override { AddStory(); }
  tv::Text* Label() const { return story->introProgressText; }
  tv::Image* Fill() const { return story->introProgressFill; }
  // Shows the intro inside a frame, as the start-up does
  void StartIntro() {
    Frame();
    story->ShowIntro();
  }
};

TEST_F(Intro, CountsDownFrom60To0WithTheFillReachingOne) {
  StartIntro();
  EXPECT_TRUE(introRoot->activeSelf());
  EXPECT_FALSE(menuRoot->activeSelf());
  EXPECT_EQ(story->currentBgmId, "opening_tovalen");
  EXPECT_EQ(Label()->text, "片头  60s");
  std::string last = Label()->text;
  float lastFill = Fill()->fillAmount;
  bool sawOne = false;
  int frames = 0;
  // The cap turns an intro that never ends into a failure instead of a hang. Label and fill are
  // read before each frame, so after the loop they hold what was shown while the intro still
  // played.
  while (story->introPlaying && frames < 4000) {
    last = Label()->text;
    lastFill = Fill()->fillAmount;
    sawOne = sawOne || last == "片头  1s";
    Frame();
    ++frames;
  }
  EXPECT_FALSE(story->introPlaying);
  EXPECT_EQ(last, "片头  0s");
  EXPECT_EQ(lastFill, 1.0f);
  EXPECT_TRUE(sawOne);
  // 60 seconds at 60 frames each; the tolerance covers the pass run by ShowIntro and float
  // rounding.
  EXPECT_NEAR(frames, 3600, 2);
  // The main menu follows on the next frame
  EXPECT_TRUE(menuRoot->activeSelf());
  EXPECT_FALSE(introRoot->activeSelf());
  EXPECT_EQ(story->currentBgmId, "main_loop");
  EXPECT_FALSE(story->introRoutine);
}

TEST_F(Intro, TitleFadesInBySmoothStepOverTheFirst40Percent) {
  story->introDuration = 10;
  StartIntro();
  Frames(119);  // 120 passes: 2 of 10 seconds
  EXPECT_NEAR(Fill()->fillAmount, 0.2f, 1e-4);
  // The fade takes 4 of the 10 seconds, so 2 seconds is x = 0.5, and x * x * (3 - 2x) gives 0.5.
  EXPECT_NEAR(story->introTitleText->color.a, 0.5f, 1e-3);
  // The fade may change only the alpha; the title keeps its own colour.
  EXPECT_EQ(story->introTitleText->color.r, 0.9f);
  EXPECT_EQ(story->introTitleText->color.g, 0.8f);
  EXPECT_EQ(story->introTitleText->color.b, 0.7f);
  // Now 241 passes, about 4.02 seconds, just beyond the 4-second fade.
  Frames(121);  // past 40 percent
  EXPECT_EQ(story->introTitleText->color.a, 1.0f);
}

TEST_F(Intro, RunsOnRealTimeNotGameTime) {
  story->introDuration = 5;
  // Stops scaled time, so a routine that counted scaled seconds would never reach the menu.
  engine.clock.timeScale = 0;
  StartIntro();
  Frames(310);
  EXPECT_FALSE(story->introPlaying);
  EXPECT_TRUE(menuRoot->activeSelf());
}

TEST_F(Intro, ATapSkipsToTheMenuAndTheRoutineNeverFinishesTwice) {
  engine.input.touchSupported = true;
  story->introDuration = 5;
  StartIntro();
  Frames(10);
  // The press alone must not skip; the release does.
  TouchFrame(tv::TouchPhase::Began, {500, 500});
  EXPECT_TRUE(story->introPlaying);
  TouchFrame(tv::TouchPhase::Ended, {500, 500});
  EXPECT_FALSE(story->introPlaying);
  EXPECT_TRUE(menuRoot->activeSelf());
  EXPECT_EQ(story->currentBgmId, "main_loop");
  EXPECT_FALSE(story->introRoutine);
  // A second FinishIntro would close this overlay again
  settingsRoot->SetActive(true);
  // More than the full 5 seconds, so a routine left running after the skip would have reached its
  // end.
  Frames(400);
  EXPECT_TRUE(settingsRoot->activeSelf());
}

TEST_F(Intro, WithoutSkippingEveryInputIsIgnoredUntilItEnds) {
  story->allowSkipIntro = false;
  story->introDuration = 5;
  StartIntro();
  for (tv::KeyCode key : {tv::Key::Escape, tv::Key::Space, tv::Key::Return}) KeyFrame(key);
  Frame([](tv::Input& in) { in.PressMouse(); });
  EXPECT_TRUE(story->introPlaying);
  EXPECT_FALSE(engine.quitRequested());
  // With the first pass and the four input frames this makes 305 passes, past the 300 that 5
  // seconds need.
  Frames(300);
  EXPECT_FALSE(story->introPlaying);
  EXPECT_TRUE(menuRoot->activeSelf());
}

TEST_F(Intro, AZeroLengthLastsATenthOfASecondAndReadsZero) {
  story->introDuration = 0;
  StartIntro();
  EXPECT_EQ(Label()->text, "片头  0s");
  // A tenth of a second is 6 frames; the seventh leaves room for rounding.
  Frames(7);
  EXPECT_FALSE(story->introPlaying);
  EXPECT_EQ(Fill()->fillAmount, 1.0f);
  EXPECT_TRUE(menuRoot->activeSelf());
}

TEST_F(Intro, WithoutAnIntroRootTheMenuShowsAndTheIntroRunsBehindIt) {
  introRoot->SetName("SomethingElse");  // the scene has no intro root
  story->introRoot = nullptr;
  story->introDuration = 5;
  StartIntro();
  EXPECT_TRUE(menuRoot->activeSelf());
  EXPECT_TRUE(story->introPlaying);
  Frames(60);
  EXPECT_NEAR(Fill()->fillAmount, 0.2f, 0.01f);
}

TEST_F(Intro, StartingAgainReplacesTheRunningRoutine) {
  story->introDuration = 5;
  StartIntro();
  Frames(120);
  story->ShowIntro();
  EXPECT_EQ(Label()->text, "片头  5s");
  // 320 frames since the first start exceed its 300, while the second has run only about 3.3
  // seconds.
  Frames(200);
  EXPECT_TRUE(story->introPlaying);  // the first routine would have ended it by now
}

class Ending : public ShellFixture {
 protected:
  void SetUp() override {
    AddStory();
    // Starts from the playing state, so the tests can see ShowEnding switch the root and set
    // inMenu.
    story->ShowOnly(gameRoot);
    story->inMenu = false;
  }
  tv::Vec2 Credits() const { return story->endingCreditsText->element()->rect.AnchoredPosition(); }
};

TEST_F(Ending, CreditsScroll180UnitsAndTheEndingStays) {
  tv::Vec2 start = Credits();
  Frame();
  story->ShowEnding();
  EXPECT_TRUE(endingRoot->activeSelf());
  EXPECT_TRUE(story->inMenu);
  EXPECT_EQ(story->currentBgmId, "ending_tovalen");
  // Half of the 52-second default, hence 90 of the 180 units. The later frames pass the end, where
  // the position must stop at exactly 180.
  Frames(52 * 30);
  EXPECT_NEAR(Credits().y, start.y + 90, 0.5f);
  Frames(52 * 30 + 5);
  EXPECT_EQ(Credits().y, start.y + 180);
  EXPECT_EQ(Credits().x, start.x);
  EXPECT_TRUE(story->endingPlaying);
  EXPECT_TRUE(endingRoot->activeSelf());
  Frames(600);
  EXPECT_TRUE(endingRoot->activeSelf());
  EXPECT_EQ(Credits().y, start.y + 180);
}

TEST_F(Ending, AnySimpleInputOrTheBackButtonLeavesIt) {
  story->endingDuration = 5;
  Frame();
  story->ShowEnding();
  Frames(10);
  // Read before the key frame, so the equality below also requires that the leaving frame scrolls
  // nothing.
  tv::Vec2 atLeave = Credits();
  KeyFrame(tv::Key::Escape);  // leaves the ending; does not quit
  EXPECT_FALSE(story->endingPlaying);
  EXPECT_TRUE(menuRoot->activeSelf());
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_EQ(story->currentBgmId, "main_loop");
  Frames(30);
  EXPECT_EQ(Credits(), atLeave);  // left where they were

  // A second ending goes on from where the first stopped
  story->ShowEnding();
  Frames(400);
  // The 180 units are added to the position at the start of this ending, not to the scene's
  // original one.
  EXPECT_NEAR(Credits().y, atLeave.y + 180, 1e-3);
  Click("Button_EndingBackMenu");
  EXPECT_FALSE(story->endingPlaying);
  EXPECT_TRUE(menuRoot->activeSelf());
}

TEST_F(Ending, WithCreditsFromTopEveryEndingStartsWhereTheSceneHasThem) {
  story->endingCreditsFromTop = true;
  story->endingDuration = 5;
  const tv::Vec2 home = Credits();
  for (int ending = 0; ending < 2; ++ending) {
    Frame();
    story->ShowEnding();
    EXPECT_NEAR(Credits().y, home.y, 1) << "ending " << ending;  // its first pass has run
    // 151 of 300 passes give 90.6 units, within the tolerance of 1; the single first pass above
    // gives 0.6.
    Frames(150);  // left half-way
    EXPECT_NEAR(Credits().y, home.y + 90, 1) << "ending " << ending;
    KeyFrame(tv::Key::Space);
    EXPECT_FALSE(story->endingPlaying);
  }
}

TEST_F(Ending, WithAGraceTheTapsOfTheLastLinesDoNotLeaveIt) {
  story->endingInputGraceSeconds = 1;
  Frame();
  story->ShowEnding();
  KeyFrame(tv::Key::Space);
  // Still well inside the 60 frames of grace, so the button must be ignored just as the key was.
  Frames(20);
  Click("Button_EndingBackMenu");
  EXPECT_TRUE(story->endingPlaying);
  EXPECT_TRUE(endingRoot->activeSelf());
  Frames(40);  // past the second
  KeyFrame(tv::Key::Space);
  EXPECT_FALSE(story->endingPlaying);
  EXPECT_TRUE(menuRoot->activeSelf());
}

TEST_F(Ending, WithoutCreditsOrRootTheTimingStillRuns) {
  // Renaming the elements as well as clearing the pointers leaves neither a lookup by name nor a
  // stored pointer to reach them.
  endingRoot->SetName("SomethingElse");
  Find("EndingCreditsText")->SetName("Gone");
  story->endingCreditsText = nullptr;
  story->endingRoot = nullptr;
  story->endingDuration = 1;
  Frame();
  story->ShowEnding();
  EXPECT_TRUE(menuRoot->activeSelf());
  EXPECT_FALSE(endingRoot->activeSelf());
  Frames(70);
  EXPECT_TRUE(story->endingPlaying);
  EXPECT_TRUE(menuRoot->activeSelf());
}

}  // namespace
}  // namespace tovalen
