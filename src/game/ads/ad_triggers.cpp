// The story's two advertisement triggers: the first game screen (once per run, retried
// for a short window of real time while the advertisement is still loading) and the
// entry into a node, whose id is the trigger id. The story decides when to ask; the
// controller decides whether an advertisement is shown. The story never waits for one.
#include <algorithm>

#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr const char* ControllerElementName = "TovalenTapTapInterstitialAds";
constexpr float MinimumRetryWindowSeconds = 0.25f;
constexpr float RetryIntervalSeconds = 0.5f;

}  // namespace

void TovalenRovuvuDE::EnsureTapTapInterstitialAds() {
  if (!enableTapTapInterstitialAds) return;
  if (!tapTapInterstitialAds) tapTapInterstitialAds = engine().FindActiveComponent<TovalenTapTapInterstitialAds>();
  if (!tapTapInterstitialAds) {
    // Its creation step runs at once: default placements, and with these settings no SDK call
    tv::Element* host = engine().CreateElement(ControllerElementName, nullptr, element()->scene());
    tapTapInterstitialAds = host->AddComponent<TovalenTapTapInterstitialAds>();
  }
  // Bound to the privacy gate every time, whatever the scene gave
  TovalenTapTapInterstitialAds& ads = *tapTapInterstitialAds;
  ads.initializeOnAwake = false;
  ads.blockAllSdkCallsBeforePrivacyConsent = true;
  ads.requestPermissionAfterInit = false;
  ads.requirePrivacyConsent = requirePrivacyConsent;
}

void TovalenRovuvuDE::GrantPrivacyConsentToTapTapAds() {
  if (tapTapInterstitialAds) tapTapInterstitialAds->GrantPrivacyConsentAndInitialize();
}

void TovalenRovuvuDE::TryShowTapTapInterstitialOnFirstGameScreen() {
  if (!showTapTapAdOnFirstGameScreen || firstGameScreenAdTriggerId.empty() || !HasPrivacyConsent() ||
      firstGameScreenAdRequested) {
    return;
  }
  firstGameScreenAdRequested = true;
  // No handle kept: it ends by itself, or with the component
  StartRoutine(TryShowTapTapInterstitialOnFirstGameScreenRoutine());
}

tv::Routine TovalenRovuvuDE::TryShowTapTapInterstitialOnFirstGameScreenRoutine() {
  co_await tv::WaitFrame{};
  const double end =
      engine().clock.realTimeSinceStartup() + std::max(firstGameScreenAdRetrySeconds, MinimumRetryWindowSeconds);
  while (engine().clock.realTimeSinceStartup() <= end && HasPrivacyConsent()) {
    EnsureTapTapInterstitialAds();
    if (tapTapInterstitialAds && tapTapInterstitialAds->TryShowPlacement(firstGameScreenAdTriggerId)) co_return;
    co_await tv::WaitForRealSeconds{RetryIntervalSeconds};
  }
}

void TovalenRovuvuDE::TryShowTapTapInterstitialForNode(const std::string& nodeId) {
  if (!enableTapTapInterstitialAds || nodeId.empty() || !HasPrivacyConsent()) return;
  EnsureTapTapInterstitialAds();
  // The answer does not matter: the node is entered at once either way
  if (tapTapInterstitialAds) tapTapInterstitialAds->TryShowPlacement(nodeId);
}

}  // namespace tovalen
