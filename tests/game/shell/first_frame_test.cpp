/*
 * Checks which screen is visible once the story component has started, depending on the stored
 * consent and the intro setting. The two consent cases open the overlays beforehand, so startup
 * has to close them and cannot just find them shut.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

class FirstFrame : public ShellFixture {
 protected:
  // The order is intro, menu, name, game, ending, and the expected lists below rely on it. The
  // privacy panel and the overlays are checked separately.
  std::vector<bool> ScreenStates() const {
    return {introRoot->activeSelf(), menuRoot->activeSelf(), nameRoot->activeSelf(), gameRoot->activeSelf(),
            endingRoot->activeSelf()};
  }
  void OpenEveryOverlay() {
    for (tv::Element* root : {saveLoadRoot, historyRoot, settingsRoot, galleryRoot, confirmRoot}) root->SetActive(true);
  }
};

TEST_F(FirstFrame, WithoutConsentOnlyThePrivacyPanelShows) {
  OpenEveryOverlay();
  AddStory([](TovalenRovuvuDE& s) {
    s.forcePrivacyConsentRequired = true;
    // The intro is requested here too, yet it must wait: introPlaying stays false while consent is
    // missing.
    s.playIntroOnLaunch = true;
  });
  EXPECT_TRUE(privacyRoot->activeSelf());
  EXPECT_EQ(ScreenStates(), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_FALSE(story->AnyOverlayOpen());
  EXPECT_FALSE(confirmRoot->activeSelf());
  EXPECT_TRUE(story->inMenu);
  EXPECT_FALSE(story->introPlaying);
}

TEST_F(FirstFrame, WithConsentTheIntroShowsAlone) {
  // Consent has to be stored before AddStory, because the first screen is decided there.
  prefs->SetInt(TovalenRovuvuDE::PrivacyConsentKey, 1);
  prefs->Save();
  OpenEveryOverlay();
  AddStory([](TovalenRovuvuDE& s) {
    s.forcePrivacyConsentRequired = true;
    s.playIntroOnLaunch = true;
  });
  EXPECT_EQ(ScreenStates(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_FALSE(privacyRoot->activeSelf());
  EXPECT_FALSE(story->AnyOverlayOpen());
  EXPECT_TRUE(story->introPlaying);
  EXPECT_EQ(story->introProgressText->text, "片头  60s");
}

TEST_F(FirstFrame, WithoutTheIntroTheMainMenuShows) {
  AddStory();
  EXPECT_EQ(ScreenStates(), (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(story->currentBgmId, "main_loop");
}

}  // namespace
}  // namespace tovalen
