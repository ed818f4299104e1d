/*
 * Checks the switching between the five main screens and what a switch does to overlays, play
 * modes and story position. ShowOnly activates one root and hides the others, and it closes open
 * overlays except when name entry is requested. ShowMainMenu builds on this and also stops auto
 * and skip mode, yet leaves the current node and line alone.
 */
#include <gtest/gtest.h>

#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

class Screens : public ShellFixture {
 protected:
  void SetUp() override { AddStory(); }
  // The order is intro, menu, name, game, ending; the expected lists below depend on it.
  std::vector<bool> ScreenStates() const {
    return {introRoot->activeSelf(), menuRoot->activeSelf(), nameRoot->activeSelf(), gameRoot->activeSelf(),
            endingRoot->activeSelf()};
  }
};

TEST_F(Screens, ShowOnlyActivatesExactlyTheRequestedScreen) {
  story->ShowOnly(endingRoot);
  EXPECT_EQ(ScreenStates(), (std::vector<bool>{false, false, false, false, true}));
  story->ShowOnly(gameRoot);
  EXPECT_EQ(ScreenStates(), (std::vector<bool>{false, false, false, true, false}));
}

// The save panel may stay open over name entry, so this one target must not close overlays. Going
// on to the menu closes it as usual.
TEST_F(Screens, NameEntryKeepsAnOpenSavePanelOtherScreensCloseIt) {
  saveLoadRoot->SetActive(true);
  story->ShowOnly(nameRoot);
  EXPECT_TRUE(nameRoot->activeSelf());
  EXPECT_TRUE(saveLoadRoot->activeSelf());
  story->ShowOnly(menuRoot);
  EXPECT_FALSE(saveLoadRoot->activeSelf());
}

// The privacy root is not one of the five, so ShowOnly hides them all and closes the overlays but
// does not activate the requested root itself.
TEST_F(Screens, ShowingThePrivacyRootHidesAllFiveAndLeavesItToTheCaller) {
  settingsRoot->SetActive(true);
  story->ShowOnly(privacyRoot);
  EXPECT_EQ(ScreenStates(), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_FALSE(story->AnyOverlayOpen());
  EXPECT_FALSE(privacyRoot->activeSelf());  // as it was
}

TEST_F(Screens, AMissingScreenRootIsSkipped) {
  introRoot->SetActive(true);
  story->introRoot = nullptr;
  // Passing null asks for no screen, so the roots the story still knows are hidden.
  story->ShowOnly(nullptr);
  EXPECT_TRUE(introRoot->activeSelf());  // no longer known to the story, left alone
  EXPECT_FALSE(menuRoot->activeSelf());
  EXPECT_FALSE(gameRoot->activeSelf());
}

// Both modes are switched on so that leaving has something to stop.
TEST_F(Screens, MainMenuDuringPlayStopsModesAndKeepsThePosition) {
  story->ShowOnly(gameRoot);
  story->inMenu = false;
  story->StartNode("prologue");
  story->SetAuto(true);
  story->SetSkip(true);  // its first step advances at once
  // Read after SetSkip, because skipping already moves the line; an earlier value would not match
  // the one compared at the end.
  int line = story->currentLineIndex;
  const VNNode* node = story->currentNode;
  historyRoot->SetActive(true);
  Click("Button_Menu");
  EXPECT_TRUE(story->inMenu);
  EXPECT_FALSE(story->autoPlay);
  EXPECT_FALSE(story->skipMode);
  EXPECT_FALSE(story->AnyOverlayOpen());
  EXPECT_EQ(ScreenStates(), (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(story->currentNode, node);
  EXPECT_EQ(story->currentLineIndex, line);
  EXPECT_EQ(story->currentBgmId, "main_loop");
}

// The first display creates the gallery button under the menu root, and the second must reuse it.
TEST_F(Screens, MainMenuOffersTheGalleryFromItsFirstDisplay) {
  story->ShowMainMenu();
  tv::Element* cg = Find("Button_CG_Menu");
  ASSERT_NE(cg, nullptr);
  EXPECT_EQ(cg->parent(), menuRoot);
  story->ShowMainMenu();
  int count = 0;
  // Destroyed elements may still be in the list, so they are left out of the count.
  for (tv::Element* e : engine.allElements()) count += (e->name() == "Button_CG_Menu" && !e->destroyed()) ? 1 : 0;
  EXPECT_EQ(count, 1);
  story->AddOrUpdateCgEntry("cg_test", "测试", "CGs/cg_test");
  cg->GetComponent<tv::Button>()->onClick.Invoke();
  EXPECT_TRUE(story->galleryRoot && story->galleryRoot->activeSelf());
}

TEST_F(Screens, QuitAsksThePlatformToEnd) {
  EXPECT_FALSE(engine.quitRequested());
  Click("Button_Quit");
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace tovalen
