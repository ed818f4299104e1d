/*
 * Drives the ad controller against the simulated SDK on a headless 1920x1080 engine and checks the
 * placeholder page a player would see. Granting consent initialises the SDK and starts a load,
 * TryShowPlacement puts up an overlay element, and presses on it or Escape come back as events
 * that the tests read from the engine log. The load, the shown event and the removal of the
 * overlay take frames, so the Step calls between the checks matter. The provider is global state,
 * and the last test runs with none installed.
 */
#include "game/ads/simulated_ad_sdk.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "support/headless_fixture.hpp"

namespace tovalen {
namespace {

class SimulatedAds : public tv::testing::EngineFixture {
 protected:
  SimulatedAds() {
    engine.screen.width = 1920;
    engine.screen.height = 1080;
    scene = engine.CreateScene("Main");
    // The game below: a canvas with a full-screen button
    tv::Element* canvas = engine.CreateElement("Canvas", nullptr, scene);
    canvas->AddComponent<tv::Canvas>();
    tv::Element* game = engine.CreateElement("GameButton", canvas);
    game->rect.anchorMin = {0, 0};
    game->rect.anchorMax = {1, 1};
    game->AddComponent<tv::Image>();
    game->AddComponent<tv::Button>();
    events = engine.CreateElement("EventSystem", nullptr, scene)->AddComponent<tv::EventSystem>();
    SetAdSdkProvider(SimulatedAdSdkProvider());
    ads = engine.CreateElement("Ads", nullptr, scene)->AddComponent<TovalenTapTapInterstitialAds>();
    ads->debugLog = true;
    ads->mediaId = 1234567;
  }
  // The provider is not owned by the fixture, so it is cleared here; otherwise a later test in the
  // same process would get the simulated SDK.
  ~SimulatedAds() override { SetAdSdkProvider(nullptr); }

  // Skips elements already marked destroyed but still listed. With several live elements of one
  // name, the first in the engine's list is returned.
  tv::Element* Find(const std::string& name) const {
    for (tv::Element* e : engine.allElements()) {
      if (e->name() == name && !e->destroyed()) return e;
    }
    return nullptr;
  }
  // Invokes the click handler directly, without a raycast or pointer input, so it works whatever
  // covers the button. A failed ASSERT leaves only this helper; the calling test runs on.
  void Press(const std::string& name) {
    tv::Element* e = Find(name);
    ASSERT_NE(e, nullptr) << name;
    e->GetComponent<tv::Button>()->onClick.Invoke();
  }

  tv::Scene* scene = nullptr;
  tv::EventSystem* events = nullptr;
  TovalenTapTapInterstitialAds* ads = nullptr;
};

TEST_F(SimulatedAds, ThePlaceholderShowsWhereAndWhenTheAdvertisementAppears) {
  ads->GrantPrivacyConsentAndInitialize();
  // Initialisation succeeds inside the call; the load takes a moment of real time
  EXPECT_TRUE(ads->sdkInitialized);
  EXPECT_TRUE(ads->loading);
  // At 60 frames a second, with n frames in LoadSeconds, the load must still run after n - 2
  // frames and be done after n + 1, which pins its length to a window of three frames.
  Step(static_cast<int>(SimulatedAdSdk::LoadSeconds * 60) - 2);
  EXPECT_TRUE(ads->loading);
  Step(3);
  EXPECT_FALSE(ads->loading);
  ASSERT_TRUE(ads->loadedPlacement);
  EXPECT_EQ(Find(SimulatedAdSdk::OverlayName), nullptr);

  ASSERT_TRUE(ads->TryShowPlacement("game_entry"));
  tv::Element* overlay = Find(SimulatedAdSdk::OverlayName);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->parent(), nullptr);
  EXPECT_EQ(overlay->scene(), scene);
  EXPECT_EQ(overlay->GetComponent<tv::Canvas>()->sortingOrder, SimulatedAdSdk::OverlaySortingOrder);
  const tv::Text* label = Find(SimulatedAdSdk::LabelName)->GetComponentInChildren<tv::Text>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label->text.find("广告（模拟）/ Simulated interstitial ad"), std::string::npos);
  EXPECT_EQ(label->text.find("ad_00_game_entry"), std::string::npos);  // no developer ids on the page
  // It lies over the game: the topmost hit anywhere is the placeholder
  for (tv::Vec2 p : {tv::Vec2{960, 540}, tv::Vec2{10, 10}}) {
    std::vector<tv::RaycastHit> hits = events->RaycastAll(p);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().element->name(), SimulatedAdSdk::BodyName);
  }
  // Engine y grows upwards, so this point, about (1766, 994), lies near the top right corner,
  // where the close button must win over the body.
  std::vector<tv::RaycastHit> corner = events->RaycastAll({1920 * 0.92f, 1080 * 0.92f});
  ASSERT_FALSE(corner.empty());
  EXPECT_EQ(corner.front().element->name(), SimulatedAdSdk::CloseName);

  // Shown arrives in the next frame; the body is the advertisement's click
  EXPECT_FALSE(engine.log.Contains("Interstitial shown: ad_00_game_entry"));
  Step();
  EXPECT_TRUE(engine.log.Contains("Interstitial shown: ad_00_game_entry"));
  Press(SimulatedAdSdk::BodyName);
  EXPECT_TRUE(engine.log.Contains("Interstitial clicked: ad_00_game_entry"));
  EXPECT_NE(Find(SimulatedAdSdk::OverlayName), nullptr);

  // Closing removes the placeholder and preloads the next placement
  Press(SimulatedAdSdk::CloseName);
  EXPECT_TRUE(engine.log.Contains("Interstitial closed: ad_00_game_entry"));
  Step();
  EXPECT_EQ(Find(SimulatedAdSdk::OverlayName), nullptr);
  EXPECT_TRUE(ads->loading);
  EXPECT_FALSE(ads->showing);
  EXPECT_EQ(ads->sdkCalls.back().args[1], "ad_01_chapter_08");
}

// The Android back key closes an interstitial page; the game behind it never sees it
TEST_F(SimulatedAds, BackKeyClosesTheAdvertisementAndReachesNothingElse) {
  // A game component that would act on Escape
  struct EscapeWatcher : tv::Component {
    // Counts the frames in which the key-down reached a component's Update; GetKeyDown adds 1 for
    // such a frame and 0 otherwise.
    int seen = 0;
    void Update() override { seen += engine().input.GetKeyDown(tv::Key::Escape); }
  };
  auto* watcher = engine.CreateElement("Game", nullptr, scene)->AddComponent<EscapeWatcher>();
  ads->GrantPrivacyConsentAndInitialize();
  Step(static_cast<int>(SimulatedAdSdk::LoadSeconds * 60) + 2);
  ASSERT_TRUE(ads->TryShowPlacement("game_entry"));
  Step();
  ASSERT_TRUE(ads->showing);

  StepFrame([](tv::Input& in) { in.PressKey(tv::Key::Escape); });
  EXPECT_TRUE(engine.log.Contains("Interstitial closed: ad_00_game_entry"));
  EXPECT_FALSE(ads->showing);
  EXPECT_EQ(watcher->seen, 0);
  // Released so that the second press below is a new key-down and not a key still held.
  engine.input.ReleaseKey(tv::Key::Escape);
  Step();
  EXPECT_EQ(Find(SimulatedAdSdk::OverlayName), nullptr);

  // With no advertisement up, Escape is the game's again
  StepFrame([](tv::Input& in) { in.PressKey(tv::Key::Escape); });
  EXPECT_EQ(watcher->seen, 1);
}

TEST_F(SimulatedAds, ADestroyedAdvertisementTakesItsPlaceholderAlong) {
  ads->GrantPrivacyConsentAndInitialize();
  Step(70);
  ASSERT_TRUE(ads->TryShowPlacement("game_entry"));
  ASSERT_NE(Find(SimulatedAdSdk::OverlayName), nullptr);
  // Cleaned up before the next frame, while the shown event is still due, so the test also covers
  // an event pending at destruction.
  ads->CleanupLoadedAd();
  Step();
  EXPECT_EQ(Find(SimulatedAdSdk::OverlayName), nullptr);
  // No event of it arrives afterwards
  EXPECT_FALSE(engine.log.Contains("Interstitial shown:"));
}

// Uses no fixture, since SimulatedAds would install a provider. The failure is reported inside the
// initialising call, so initializing is already false without a Step, and a show request is
// refused.
TEST(NoAdSdk, InitialisationAlwaysFailsAtOnce) {
  tv::Engine engine;
  engine.log.echoToStderr = false;
  SetAdSdkProvider(nullptr);
  auto* ads =
      engine.CreateElement("Ads", nullptr, engine.CreateScene("S"))->AddComponent<TovalenTapTapInterstitialAds>();
  ads->debugLog = true;
  ads->mediaId = 1234567;
  ads->GrantPrivacyConsentAndInitialize();
  EXPECT_FALSE(ads->initializing);
  EXPECT_TRUE(engine.log.Contains("[Tovalen TapTap Ads] TapTap ad SDK init failed: no ad SDK on this platform"));
  EXPECT_FALSE(ads->TryShowPlacement("game_entry"));
  EXPECT_FALSE(ads->sdkInitialized);
}

}  // namespace
}  // namespace tovalen
