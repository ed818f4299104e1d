#include "app/session/game_session.hpp"
#include "engine/core/element.hpp"
#include "game/ads/ad_sdk.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/ads/scripted_ad_sdk.hpp"

namespace tovalen::app {

// The ad controller takes its SDK from the provider when the scene creates it
bool PrepareAds(GameServices&, const GameOptions& options, std::string* error) {
  if (options.adsMode == "simulated") {
    SetAdSdkProvider(SimulatedAdSdkProvider());
  } else if (options.adsMode == "scene") {
    // The simulated SDK only for a controller that asks for it (a demonstration game)
    SetAdSdkProvider([simulated = SimulatedAdSdkProvider()](tv::Element& host) -> std::shared_ptr<AdSdk> {
      const auto* ads = host.GetComponent<TovalenTapTapInterstitialAds>();
      return ads && ads->useSimulatedSdk ? simulated(host) : nullptr;
    });
  } else if (options.adsMode == "none") {
    SetAdSdkProvider(nullptr);
  } else if (options.adsMode == "scripted") {
    // Nothing answers it here: initialisation waits (`tovalen run` keeps its own to command)
    auto sdk = std::make_shared<ScriptedAdSdk>();
    SetAdSdkProvider([sdk](tv::Element&) -> std::shared_ptr<AdSdk> { return sdk; });
  } else {
    *error = "unknown ads mode \"" + options.adsMode + "\"";
    return false;
  }
  return true;
}

}  // namespace tovalen::app
