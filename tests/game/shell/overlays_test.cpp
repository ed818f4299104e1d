/*
 * Checks which panels count as overlays and what opening and closing them touches. The state is
 * kept in the active flag of each root, which the tests set directly and AnyOverlayOpen reads
 * back. CloseAllOverlays also hides the confirm popup and resets its pending action, although that
 * popup does not count as an open overlay.
 */
#include <gtest/gtest.h>

#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

class Overlays : public ShellFixture {
 protected:
  void SetUp() override { AddStory(); }
};

TEST_F(Overlays, EachOverlayRootCountsAsOpenTheConfirmPopupDoesNot) {
  EXPECT_FALSE(story->AnyOverlayOpen());
  for (tv::Element* root : {saveLoadRoot, historyRoot, settingsRoot, galleryRoot}) {
    root->SetActive(true);
    EXPECT_TRUE(story->AnyOverlayOpen()) << root->name();
    // Each root is hidden again before the next, so a true result can only come from the root
    // under test.
    root->SetActive(false);
  }
  confirmRoot->SetActive(true);
  EXPECT_FALSE(story->AnyOverlayOpen());
}

// The answer depends on the root's own flag, not on whether it is visible through its parents.
TEST_F(Overlays, AnOverlayUnderAnInactiveParentStillCountsAsOpen) {
  tv::Element* holder = engine.CreateElement("Holder", canvasElement);
  settingsRoot->SetParent(holder);
  holder->SetActive(false);
  settingsRoot->SetActive(true);
  EXPECT_FALSE(settingsRoot->activeInHierarchy());
  EXPECT_TRUE(story->AnyOverlayOpen());
}

TEST_F(Overlays, CloseAllHidesEveryOverlayAndDropsThePendingConfirmation) {
  for (tv::Element* root : {saveLoadRoot, historyRoot, settingsRoot, galleryRoot, confirmRoot}) root->SetActive(true);
  // A pending action and its slot belong together. Both must go back to None and -1, or a later
  // confirmation could act on a popup that was already closed.
  story->pendingConfirmAction = ConfirmAction::Load;
  story->pendingConfirmSlot = 3;
  story->CloseAllOverlays();
  for (tv::Element* root : {saveLoadRoot, historyRoot, settingsRoot, galleryRoot, confirmRoot}) {
    EXPECT_FALSE(root->activeSelf()) << root->name();
  }
  EXPECT_EQ(story->pendingConfirmAction, ConfirmAction::None);
  EXPECT_EQ(story->pendingConfirmSlot, -1);
}

// Opening the settings is not a screen change: auto play goes on and the history below stays open.
TEST_F(Overlays, OpeningSettingsChangesNothingElse) {
  story->ShowOnly(gameRoot);
  story->inMenu = false;
  story->autoPlay = true;
  historyRoot->SetActive(true);
  story->OpenSettingsPanel();
  EXPECT_TRUE(settingsRoot->activeSelf());
  EXPECT_TRUE(historyRoot->activeSelf());
  EXPECT_TRUE(gameRoot->activeSelf());
  EXPECT_FALSE(story->inMenu);
  EXPECT_TRUE(story->autoPlay);
}

}  // namespace
}  // namespace tovalen
