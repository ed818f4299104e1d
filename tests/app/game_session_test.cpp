/*
 * Checks that the "scene" ads mode yields the simulated SDK just for an element whose ad component
 * asks for it: PrepareAds sets the mode up, then MakeAdSdk is asked once for each setting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/session/game_session.hpp"
#include "engine/core/engine.hpp"
#include "game/ads/ad_sdk.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/ads/simulated_ad_sdk.hpp"

namespace tovalen::app {
namespace {

// The window player's default: the simulated SDK only for a game that asks for it
TEST(AdsSetup, SceneModeSimulatesOnlyForAControllerThatAsksForIt) {
  tv::Engine engine;
  engine.log.echoToStderr = false;
  tv::Scene* scene = engine.CreateScene("Main");
  GameOptions options;
  options.adsMode = "scene";
  GameServices services;
  std::string error;
  ASSERT_TRUE(PrepareAds(services, options, &error)) << error;
  for (bool asks : {false, true}) {
    tv::Element* host = engine.CreateElement("Ads", nullptr, scene);
    host->AddComponent<TovalenTapTapInterstitialAds>()->useSimulatedSdk = asks;
    std::shared_ptr<AdSdk> sdk = MakeAdSdk(*host);
    // A null SDK also casts to null, so it counts as not simulated.
    EXPECT_EQ(dynamic_cast<SimulatedAdSdk*>(sdk.get()) != nullptr, asks);
  }
  // The provider outlives this test's engine and services, so it is cleared before they go.
  SetAdSdkProvider(nullptr);
}

}  // namespace
}  // namespace tovalen::app
