/*
 * Feeds touches, mouse presses and keys into single frames and checks whether the story advances,
 * skips, goes back or quits. Frame, TouchFrame and KeyFrame each run one frame with the given
 * input, and the tests compare the line index before and after. The first fixture starts on the
 * game screen with touch support; the second leaves the story on its opening screen for the Escape
 * tests.
 */
#include <gtest/gtest.h>

#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

// Ten lines leave room for tests that advance several times without reaching the end of the node.
constexpr const char* TenLines = "#NODE prologue\n一\n二\n三\n四\n五\n六\n七\n八\n九\n十\n";
constexpr tv::Vec2 Empty{500, 500};      // over the background, no button
constexpr tv::Vec2 OnButton{1800, 1000};  // over "Button_Menu"

class FrameInput : public ShellFixture {
 protected:
  void SetUp() override {
    // Touch support is switched on before the story is added. With the typewriter off, one
    // accepted input is expected to move exactly one line.
    engine.input.touchSupported = true;
    AddStory([](TovalenRovuvuDE& s) { s.useTypewriter = false; }, TenLines);
    EnterGame();
  }
  // Goes to the game screen without the menu or name entry. It is also called in the middle of a
  // test to start again from the first line.
  void EnterGame() {
    story->ShowOnly(gameRoot);
    story->inMenu = false;
    story->StartNode("prologue");
  }
  int Line() const { return story->currentLineIndex; }
  // A touch that begins at `from` and ends at `to` after `seconds` of real time
  void Tap(tv::Vec2 from, tv::Vec2 to, double seconds = 0.1) {
    TouchFrame(tv::TouchPhase::Began, from);
    TouchFrame(tv::TouchPhase::Ended, to, seconds);
  }
};

// The limit is the straight distance between begin and end, inclusive: 55 pixels to the right pass
// and 56 fail. The case ending at 444 is 56 pixels the other way, so direction makes no
// difference.
TEST_F(FrameInput, TapMovesUpTo55PixelsAdvance) {
  struct Case {
    tv::Vec2 end;
    bool advances;
  };
  const Case cases[] = {
      {{555, 500}, true}, {{556, 500}, false}, {{533, 544}, true},  // 33² + 44² = 55²
      {{500, 444}, false}, {{500, 500}, true},
  };
  for (const Case& c : cases) {
    int before = Line();
    Tap(Empty, c.end);
    EXPECT_EQ(Line(), before + (c.advances ? 1 : 0)) << c.end.x << "," << c.end.y;
  }
}

TEST_F(FrameInput, TapLastingUpTo0Point65RealSecondsAdvance) {
  // With game time stopped, a duration measured in game time would be 0 and the long touch would
  // wrongly count as a tap. The two durations lie on either side of 0.65.
  engine.clock.timeScale = 0;  // real time, not game time
  int before = Line();
  Tap(Empty, Empty, 0.6);
  EXPECT_EQ(Line(), before + 1);
  Tap(Empty, Empty, 0.66);
  EXPECT_EQ(Line(), before + 1);
}

TEST_F(FrameInput, TouchesThatBeginOrEndOverAButtonDoNotAdvance) {
  int before = Line();
  Tap(OnButton, {1600, 1000});  // begins on the button, released off it: no click either
  EXPECT_TRUE(story->touchBeganOnButton);
  EXPECT_EQ(Line(), before);
  EXPECT_FALSE(story->inMenu);
  Tap({1750, 940}, OnButton);  // begins off every button, released over one
  // The flag is judged anew when a touch begins, so the earlier touch that began on the button
  // leaves no trace.
  EXPECT_FALSE(story->touchBeganOnButton);
  EXPECT_EQ(Line(), before);
}

// A frame with two touches is skipped as a whole. The new Began at {100, 100} must not replace the
// stored start, and the Ended at {500, 500} does not advance although it lies exactly on that
// start.
TEST_F(FrameInput, MultiTouchFramesLeaveTheTrackingUntouched) {
  TouchFrame(tv::TouchPhase::Began, Empty);
  tv::Vec2 start = story->touchStartPosition;
  float time = story->touchStartTime;
  int before = Line();
  Frame([](tv::Input& in) {
    in.SetTouches({{0, tv::TouchPhase::Began, {100, 100}}, {1, tv::TouchPhase::Began, {900, 900}}});
  });
  EXPECT_EQ(story->touchStartPosition, start);
  EXPECT_EQ(story->touchStartTime, time);
  Frame([](tv::Input& in) {
    in.SetTouches({{0, tv::TouchPhase::Ended, {500, 500}}, {1, tv::TouchPhase::Stationary, {900, 900}}});
  });
  EXPECT_EQ(Line(), before);
}

// Place and duration would make this a tap; the Canceled phase alone rules it out.
TEST_F(FrameInput, CancelledTouchesNeverAdvance) {
  int before = Line();
  TouchFrame(tv::TouchPhase::Began, Empty);
  TouchFrame(tv::TouchPhase::Canceled, Empty);
  EXPECT_EQ(Line(), before);
}

TEST_F(FrameInput, WhileAnOverlayIsOpenNeitherTapNorClickAdvances) {
  historyRoot->SetActive(true);
  int before = Line();
  Tap(Empty, Empty);
  // Turns touch support off so that the following press is judged as a mouse click.
  engine.input.touchSupported = false;
  Frame([](tv::Input& in) {
    in.SetMousePosition(Empty);
    in.PressMouse();
  });
  KeyFrame(tv::Key::Space);  // calls Next, which does nothing over an overlay
  EXPECT_EQ(Line(), before);
}

// The tap and the key are handled independently, and each moves one line.
TEST_F(FrameInput, TapAndKeyInOneFrameAdvanceTwice) {
  TouchFrame(tv::TouchPhase::Began, Empty);
  int before = Line();
  Frame([](tv::Input& in) {
    in.SetTouches({{0, tv::TouchPhase::Ended, Empty}});
    in.PressKey(tv::Key::Return);
  });
  EXPECT_EQ(Line(), before + 2);
}

TEST_F(FrameInput, MouseClicksAdvanceOnPressUnlessOverAButton) {
  story->mobileTouchMode = false;
  int before = Line();
  // Touches are not examined with the touch mode off
  Tap(Empty, Empty);
  EXPECT_EQ(Line(), before);
  Frame([](tv::Input& in) {
    // Releasing first makes the press below a new one, whatever state the earlier steps left
    // behind.
    in.ReleaseMouse();
    in.SetMousePosition(Empty);
    in.PressMouse();
  });
  EXPECT_EQ(Line(), before + 1);
  Frame([](tv::Input& in) { in.ReleaseMouse(); });
  Frame([](tv::Input& in) {
    in.SetMousePosition(OnButton);
    in.PressMouse();
  });
  EXPECT_EQ(Line(), before + 1);
  // The pointer still rests on the button from the frame before, so the result changes through
  // this setting alone.
  story->ignoreButtonClickForAdvance = false;
  EXPECT_TRUE(story->CanAdvanceByClick());
}

// The position at the moment of the press decides, not the one at the end of the frame. The order
// of the calls inside each frame is therefore the point of the test.
TEST_F(FrameInput, ClickIsJudgedWhereItWasPressed) {
  story->mobileTouchMode = false;
  int before = Line();
  // Pressed over a button and moved off it within the frame: the button's press
  Frame([](tv::Input& in) {
    in.SetMousePosition(OnButton);
    in.PressMouse();
    in.SetMousePosition(Empty);
  });
  EXPECT_EQ(Line(), before);
  Frame([](tv::Input& in) { in.ReleaseMouse(); });
  // Pressed over the background and moved onto a button within the frame: an advance
  Frame([](tv::Input& in) {
    in.SetMousePosition(Empty);
    in.PressMouse();
    in.SetMousePosition(OnButton);
  });
  EXPECT_EQ(Line(), before + 1);
  EXPECT_EQ(story->currentNode->nodeId, "prologue");  // the button was not clicked either
}

// Even the start of the touch must not be recorded, so the position keeps its initial {0, 0}.
TEST_F(FrameInput, TrackingIsNotTouchedWhenClickAnywhereIsOff) {
  story->clickAnywhereToAdvance = false;
  int before = Line();
  TouchFrame(tv::TouchPhase::Began, {321, 123});
  EXPECT_EQ(story->touchStartPosition, (tv::Vec2{0, 0}));
  TouchFrame(tv::TouchPhase::Ended, {321, 123});
  EXPECT_EQ(Line(), before);
}

TEST_F(FrameInput, OverButtonSeesEveryHitAndInputFields) {
  // A label on top of the button still counts as over the button
  tv::Element* cover = engine.CreateElement("Cover", gameRoot);
  cover->rect.anchorMin = {0.9f, 0.9f};
  cover->rect.anchorMax = {1, 1};
  cover->AddComponent<tv::Image>();
  EXPECT_TRUE(story->IsScreenPositionOverButton(OnButton));
  // A disabled button still counts, so touching it does not advance the story by accident.
  Find("Button_Menu")->GetComponent<tv::Button>()->interactable = false;
  EXPECT_TRUE(story->IsScreenPositionOverButton(OnButton));
  EXPECT_FALSE(story->IsScreenPositionOverButton(Empty));
  tv::Element* field = Find("PlayerNameInput");
  field->rect.anchorMin = {0.4f, 0.4f};
  field->rect.anchorMax = {0.6f, 0.6f};
  // The field belongs to the name screen, which has to be visible for the field to be hit. Its
  // anchors place it around the middle of the screen.
  story->ShowOnly(nameRoot);
  EXPECT_TRUE(story->IsScreenPositionOverButton({960, 540}));
}

TEST_F(FrameInput, LeftControlHoldsSkipModeAndReleasingEndsItHoweverItBegan) {
  Frame([](tv::Input& in) { in.PressKey(tv::Key::LeftControl); });
  EXPECT_TRUE(story->skipMode);
  Frame([](tv::Input& in) { in.ReleaseKey(tv::Key::LeftControl); });
  EXPECT_FALSE(story->skipMode);
  EnterGame();
  Frame([](tv::Input& in) { in.PressKey(tv::Key::LeftControl); });
  // Skip mode is ended by code and started again by the button while the key stays down. Releasing
  // the key must end it all the same.
  story->SetSkip(false);
  Click("Button_Skip");
  EXPECT_TRUE(story->skipMode);
  Frame([](tv::Input& in) { in.ReleaseKey(tv::Key::LeftControl); });
  EXPECT_FALSE(story->skipMode);
}

// Uses the story's plain start without the intro, so the tests begin on the main menu.
class EscapeKey : public ShellFixture {
 protected:
  void SetUp() override { AddStory(); }
};

TEST_F(EscapeKey, GoesBackInItsOrder) {
  // Name entry returns to the menu even with an overlay open there
  story->ShowMainMenu();
  story->ShowOnly(nameRoot);
  settingsRoot->SetActive(true);
  KeyFrame(tv::Key::Escape);
  EXPECT_TRUE(menuRoot->activeSelf());
  EXPECT_FALSE(nameRoot->activeSelf());
  EXPECT_FALSE(story->AnyOverlayOpen());
  // On the menu an open overlay closes first, then Escape quits
  settingsRoot->SetActive(true);
  KeyFrame(tv::Key::Escape);
  EXPECT_FALSE(settingsRoot->activeSelf());
  EXPECT_FALSE(engine.quitRequested());
  // With no overlay left, the second press reaches the quit step; the first was used up by closing
  // the panel.
  KeyFrame(tv::Key::Escape);
  EXPECT_TRUE(engine.quitRequested());
}

// The same key goes back one step per press: the overlay first, then the game screen. It takes a
// further press on the menu to quit.
TEST_F(EscapeKey, OnTheGameScreenReturnsToTheMenu) {
  story->ShowOnly(gameRoot);
  story->inMenu = false;
  historyRoot->SetActive(true);
  KeyFrame(tv::Key::Escape);
  EXPECT_FALSE(historyRoot->activeSelf());
  EXPECT_TRUE(gameRoot->activeSelf());
  KeyFrame(tv::Key::Escape);
  EXPECT_TRUE(menuRoot->activeSelf());
  EXPECT_TRUE(story->inMenu);
  EXPECT_FALSE(engine.quitRequested());
}

// Under the panel the game is fully running, so Escape would otherwise return to the menu and
// Space would move the index to 1.
TEST_F(EscapeKey, PrivacyPanelSwallowsEverything) {
  story->ShowOnly(gameRoot);
  story->inMenu = false;
  story->StartNode("prologue");
  privacyRoot->SetActive(true);
  KeyFrame(tv::Key::Escape);
  KeyFrame(tv::Key::Space);
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_TRUE(gameRoot->activeSelf());
  EXPECT_EQ(story->currentLineIndex, 0);
}

}  // namespace
}  // namespace tovalen
