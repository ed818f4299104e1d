// Every call the controller makes into the SDK goes through these, so that the record
// of calls (with the real time and the consent of that moment) is complete and a run can
// show that nothing reached the SDK before consent.
#include "engine/core/engine.hpp"
#include "game/ads/interstitial_ads.hpp"

namespace tovalen {

using nlohmann::json;

AdSdk& TovalenTapTapInterstitialAds::Sdk() {
  if (!sdk) sdk = MakeAdSdk(*element());
  return *sdk;
}

void TovalenTapTapInterstitialAds::Record(const char* call, json args) {
  sdkCalls.push_back(AdSdkCallRecord{call, std::move(args), RealNow(), privacyConsentGranted});
}

bool TovalenTapTapInterstitialAds::SdkIsInitialized() {
  Record("isInitialized", json::array());
  const bool initialized = Sdk().IsInitialized();
  if (initialized) sdkInitialized = true;
  return initialized;
}

void TovalenTapTapInterstitialAds::SdkInitialize(const AdSdkConfig& config, std::function<void()> success,
                                                 AdFailure failure) {
  // The configuration record without its secret
  json args = {
      {"mediaId", config.mediaId},           {"mediaName", config.mediaName},
      {"mediaVersion", config.mediaVersion}, {"gameChannel", config.gameChannel},
      {"subChannel", config.subChannel},     {"debug", config.debug},
      {"shakeEnabled", config.shakeEnabled}, {"allowIDFAAccess", config.allowIDFAAccess},
  };
  if (config.tapClientId) args["tapClientId"] = *config.tapClientId;
  Record("initialize", std::move(args));
  Sdk().Initialize(config, std::move(success), std::move(failure));
}

std::shared_ptr<AdNative> TovalenTapTapInterstitialAds::SdkCreateAdNative() {
  Record("createAdNative", json::array());
  return Sdk().CreateAdNative();
}

void TovalenTapTapInterstitialAds::SdkRequestPermissions() {
  Record("requestPermissions", json::array());
  Sdk().RequestPermissions();
}

void TovalenTapTapInterstitialAds::SdkLoadInterstitial(const AdRequest& request, AdNative::Loaded loaded,
                                                       AdFailure failed) {
  Record("loadInterstitial", json::array({request.spaceId, request.query}));
  // Held for the call: a callback inside it may replace adNative
  std::shared_ptr<AdNative> loader = adNative;
  if (!loader) {
    failed(nullptr);
    return;
  }
  loader->LoadInterstitial(request, std::move(loaded), std::move(failed));
}

bool TovalenTapTapInterstitialAds::AdIsLoaded(AdInterstitial& ad) {
  Record("isLoaded", json::array());
  return ad.IsLoaded();
}

bool TovalenTapTapInterstitialAds::AdIsValid(AdInterstitial& ad) {
  Record("isValid", json::array());
  return ad.IsValid();
}

bool TovalenTapTapInterstitialAds::AdShow(AdInterstitial& ad) {
  Record("show", json::array());
  return ad.Show();
}

void TovalenTapTapInterstitialAds::AdDestroy(AdInterstitial& ad) {
  Record("destroy", json::array());
  ad.Destroy();
}

}  // namespace tovalen
