// Test fixture for the ad controller on the headless engine, talking to the scripted SDK.
//
//   class Controller : public AdsFixture {};
//   TEST_F(Controller, X) {
//     MakeReady();                                   // consent, SDK initialised, ad_00 loaded
//     EXPECT_TRUE(ads->TryShowPlacement("game_entry"));
//     EXPECT_EQ(CallNames(mark), (Names{"isInitialized", "isLoaded", "isValid", "show"}));
//   }
//
// debugLog is on, so every message reaches the engine log. AdvanceReal moves the real-time
// clock in one frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/ads/scripted_ad_sdk.hpp"
#include "support/headless_fixture.hpp"

namespace tovalen {

using Names = std::vector<std::string>;

class AdsFixture : public tv::testing::EngineFixture {
 protected:
  using Mode = ScriptedAdSdk::Mode;

  AdsFixture() {
    scene = engine.CreateScene("Main");
    host = engine.CreateElement("Ads", nullptr, scene);
    ads = host->AddComponent<TovalenTapTapInterstitialAds>();
    ads->sdk = sdk;
    ads->debugLog = true;
    ads->mediaId = 1234567;  // a configured game
  }

  // Consent granted; initialisation and loads answer inside the call
  void MakeReady() {
    sdk->SetInitMode(Mode::SyncOk);
    sdk->SetLoadMode(Mode::SyncOk);
    ads->GrantPrivacyConsentAndInitialize();
  }

  void AdvanceReal(double seconds) { StepFrame({}, seconds); }

  // Names of the SDK calls recorded from index `from` on
  Names CallNames(std::size_t from = 0) const {
    Names out;
    for (std::size_t i = from; i < ads->sdkCalls.size(); ++i) out.push_back(ads->sdkCalls[i].call);
    return out;
  }
  std::size_t Mark() const { return ads->sdkCalls.size(); }
  // Query texts of the loads asked for, from index `from` on
  Names LoadQueries(std::size_t from = 0) const {
    Names out;
    const auto& requests = sdk->loadRequests();
    for (std::size_t i = from; i < requests.size(); ++i) out.push_back(requests[i].query);
    return out;
  }
  std::string Held() const {
    return ads->loadedInterstitial && ads->loadedPlacement ? ads->loadedPlacement->placementId : std::string();
  }
  int LogCount(const std::string& fragment) const {
    int n = 0;
    for (const tv::LogEntry& e : engine.log.entries()) n += e.text.find(fragment) != std::string::npos;
    return n;
  }
  void Close() {
    std::string error;
    ASSERT_TRUE(sdk->CloseShown(&error)) << error;
  }

  std::shared_ptr<ScriptedAdSdk> sdk = std::make_shared<ScriptedAdSdk>();
  tv::Scene* scene = nullptr;
  tv::Element* host = nullptr;
  TovalenTapTapInterstitialAds* ads = nullptr;
};

}  // namespace tovalen
