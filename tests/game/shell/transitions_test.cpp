/*
 * Drives a stage through fades of backgrounds, portraits and whole screens, and checks that the
 * story's state changes at once while only the drawing lags behind. The outgoing picture lives on
 * in a separate image that fades out and is then deactivated. Each check therefore calls the
 * story, steps at least one frame, and then reads alpha and active flags.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "support/stage_fixture.hpp"

namespace tovalen {
namespace {

class Transitions : public StageFixture {
 protected:
  // The textures are registered before the stage whose entries name them by path. It ends with the
  // cafe settled, so the next background has something to fade from.
  void AddFadingStage(float seconds) {
    cafe = GiveTexture("Backgrounds/cafe");
    street = GiveTexture("Backgrounds/street");
    hero = GiveTexture("Portraits/hero");
    AddStage([&](TovalenRovuvuDE& s) {
      s.backgroundEntries = {{"cafe", "Backgrounds/cafe", "", nullptr}, {"street", "Backgrounds/street", "", nullptr}};
      s.portraitEntries = {{"hero", "Portraits/hero", nullptr, ""}};
      s.backgroundFadeSeconds = seconds;
      s.portraitFadeSeconds = seconds;
      s.screenFadeSeconds = seconds;
    });
    StartGame();
    story->ShowBackground("cafe");
    StepSeconds(0.5);  // the fades of entering the game are over
  }
  // Null until the fading image has been made; only direct children of gameRoot are searched.
  tv::Element* Ghost(const std::string& name) const {
    for (tv::Element* c : gameRoot->children()) {
      if (c->name() == name) return c;
    }
    return nullptr;
  }
  // No CanvasGroup, or no element, counts as fully opaque.
  static float Alpha(const tv::Element* e) {
    const auto* group = e ? e->GetComponent<tv::CanvasGroup>() : nullptr;
    return group ? group->alpha : 1;
  }

  std::shared_ptr<tv::Texture> cafe, street, hero;
};

TEST_F(Transitions, BackgroundCrossFadesWhileTheStateChangesAtOnce) {
  AddFadingStage(0.4f);
  story->ShowBackground("street");
  EXPECT_EQ(ShownTexture(backgroundImage), street);  // at once
  Step();
  tv::Element* ghost = Ghost("BackgroundImage_Previous");
  ASSERT_TRUE(ghost);
  EXPECT_TRUE(ghost->activeSelf());
  EXPECT_EQ(ShownTexture(ghost->GetComponent<tv::Image>()), cafe);
  // Above the new picture, fading out
  EXPECT_EQ(ghost->GetSiblingIndex(), backgroundImage->element()->GetSiblingIndex() + 1);
  StepSeconds(0.2);
  // Half the fade has passed: 1 - 0.2 / 0.4 = 0.5. The tolerance equals 0.02 s of this fade and
  // absorbs the frame stepped before.
  EXPECT_NEAR(Alpha(ghost), 0.5f, 0.05f);
  StepSeconds(0.25);
  EXPECT_FALSE(ghost->activeSelf());
  EXPECT_EQ(ShownTexture(backgroundImage), street);
}

TEST_F(Transitions, PortraitsFadeInAndOutBesideTheirSlot) {
  AddFadingStage(0.3f);
  story->ShowCharacter("hero", "left", "");
  Step();
  EXPECT_TRUE(leftPortrait->element()->activeSelf());
  EXPECT_NEAR(Alpha(leftPortrait->element()), 0.0f, 0.06f);
  StepSeconds(0.35);
  EXPECT_EQ(Alpha(leftPortrait->element()), 1.0f);

  story->ClearCharacters();
  EXPECT_FALSE(leftPortrait->element()->activeSelf());  // at once
  Step();
  tv::Element* ghost = Ghost("Portrait_Left_Previous");
  ASSERT_TRUE(ghost);
  EXPECT_TRUE(ghost->activeSelf());
  EXPECT_EQ(ShownTexture(ghost->GetComponent<tv::Image>()), hero);
  StepSeconds(0.35);
  EXPECT_FALSE(ghost->activeSelf());

  // Cleared and shown again in one frame (a node start): nothing to fade
  story->ShowCharacter("hero", "left", "");
  // Lets the fade-in end first, so an alpha of 1 below means that no new fade began.
  StepSeconds(0.35);
  story->ClearCharacters();
  story->ShowCharacter("hero", "left", "");
  Step();
  EXPECT_FALSE(ghost->activeSelf());
  EXPECT_EQ(Alpha(leftPortrait->element()), 1.0f);
}

TEST_F(Transitions, ClosingScreenIsDrawnWhileItFadesOutThenNoMore) {
  AddFadingStage(0.3f);
  story->ShowMainMenu();
  EXPECT_FALSE(gameRoot->activeSelf());
  Step();
  auto* closing = gameRoot->GetComponent<tv::CanvasGroup>();
  ASSERT_TRUE(closing);
  // The root is already inactive, so without this flag its fade-out could not be seen.
  EXPECT_TRUE(closing->drawWhileInactive);
  EXPECT_NEAR(Alpha(menuRoot), 0.0f, 0.06f);
  StepSeconds(0.35);
  EXPECT_FALSE(closing->drawWhileInactive);
  EXPECT_EQ(Alpha(menuRoot), 1.0f);
}

TEST_F(Transitions, SkipModeAndZeroMakeNoTransition) {
  for (float seconds : {0.0f, 0.4f}) {
    SCOPED_TRACE(seconds);
    story = nullptr;
    AddFadingStage(seconds);
    // The 0 s round runs without skip mode and the 0.4 s round with it, so each cause is tested
    // alone.
    story->skipMode = seconds > 0;  // the flag alone, without the skip loop
    story->ShowBackground("street");
    story->ShowCharacter("hero", "left", "");
    Step();
    tv::Element* ghost = Ghost("BackgroundImage_Previous");
    // Both outcomes are fine: an image never made, or one left inactive.
    EXPECT_TRUE(!ghost || !ghost->activeSelf());
    EXPECT_EQ(Alpha(leftPortrait->element()), 1.0f);
    story->skipMode = false;
    storyElement->SetActive(false);
  }
}

TEST_F(Transitions, TurningSkipOnCutsTheFadesRunning) {
  AddFadingStage(0.4f);
  story->ShowBackground("street");
  story->ShowCharacter("hero", "left", "");
  StepSeconds(0.1);
  tv::Element* ghost = Ghost("BackgroundImage_Previous");
  // Both fades must still be running here, 0.1 s into 0.4 s, or the cut below would prove nothing.
  ASSERT_TRUE(ghost && ghost->activeSelf());
  ASSERT_LT(Alpha(leftPortrait->element()), 1.0f);
  story->skipMode = true;  // the flag alone, without the skip loop
  Step();
  EXPECT_FALSE(ghost->activeSelf());
  EXPECT_EQ(Alpha(leftPortrait->element()), 1.0f);
  story->skipMode = false;
}

}  // namespace
}  // namespace tovalen
