// The simulated ad SDK of the desktop preview (`tovalen play`): initialisation succeeds
// inside the call, a load completes LoadSeconds of real time later, and a shown
// advertisement is a clearly labelled full-screen placeholder over the game, so a story
// author sees exactly where and when advertisements appear.
//
//   tovalen::SetAdSdkProvider(tovalen::SimulatedAdSdkProvider());
//   // ... the controller calls Update every frame; clicking the placeholder raises
//   // clicked, its close button raises closed
//
// The placeholder is built in code on a top-level canvas of the host's scene with a high
// sorting order: a dark overlay that is also the clickable body, the label
// "广告（模拟）/ Simulated interstitial ad" (the placement id is the log's, with debugLog:
// the page is what a player would see), and a close button.
// Its shown event arrives in the frame after the show.
#pragma once

#include <memory>

#include "game/ads/ad_sdk.hpp"

namespace tv {
class Engine;
class Scene;
}  // namespace tv

namespace tovalen {

class SimulatedAdSdk : public AdSdk {
 public:
  static constexpr double LoadSeconds = 1.0;
  static constexpr int OverlaySortingOrder = 30000;
  // Element names of the placeholder
  static constexpr const char* OverlayName = "SimulatedInterstitialAd";
  static constexpr const char* BodyName = "SimulatedInterstitialAd_Body";
  static constexpr const char* LabelName = "SimulatedInterstitialAd_Label";
  static constexpr const char* CloseName = "SimulatedInterstitialAd_Close";

  SimulatedAdSdk(tv::Engine& engine, tv::Scene* scene);
  ~SimulatedAdSdk() override;

  bool IsInitialized() override;
  void Initialize(const AdSdkConfig& config, std::function<void()> success, AdFailure failure) override;
  std::shared_ptr<AdNative> CreateAdNative() override;
  void RequestPermissions() override {}  // nothing to ask for on the desktop
  void Update(double realTime) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tovalen
