// Scene-file binding of the ad controller: the type "TovalenTapTapInterstitialAds" with
// every designer setting read by its field name, and the same reader applied to a live
// controller for `tovalen run`'s set-ads.
#include "engine/scene_file/component_registry.hpp"
#include "engine/scene_file/load_context.hpp"
#include "engine/scene_file/settings_reader.hpp"
#include "game/ads/interstitial_ads.hpp"

namespace tovalen {

namespace {

constexpr const char* TypeName = "TovalenTapTapInterstitialAds";

void ReadPlacement(tv::scene::SettingsReader& r, InterstitialPlacement& p) {
  TV_READ_FIELDS(r, p, enabled, placementId, triggerNodeId, slotId);
}

void ApplySettings(tv::Component& component, tv::scene::SettingsReader& r) {
  auto& s = static_cast<TovalenTapTapInterstitialAds&>(component);

  // SDK Config
  TV_READ_FIELDS(r, s, enableAds, initializeOnAwake, requirePrivacyConsent, blockAllSdkCallsBeforePrivacyConsent,
                 requestPermissionAfterInit, debugLog, mediaId, mediaName, mediaKey, mediaVersion, gameChannel,
                 subChannel, tapClientId, shakeEnabled, allowIDFAAccess, useSimulatedSdk);

  // Interstitial Placements
  TV_READ_FIELDS(r, s, preloadOnStart, showEachPlacementOncePerSession, minimumSecondsBetweenShows, interstitialSlotId);
  r.ReadList<InterstitialPlacement>("placements", s.placements, ReadPlacement);
}

}  // namespace

void RegisterInterstitialAdsComponentType() {
  tv::scene::RegisterComponentType<TovalenTapTapInterstitialAds>(TypeName, ApplySettings);
  tv::scene::RegisterMethod<TovalenTapTapInterstitialAds>(TypeName, "PreloadNextAvailable",
                                                          &TovalenTapTapInterstitialAds::PreloadNextAvailable);
  tv::scene::RegisterMethod<TovalenTapTapInterstitialAds>(
      TypeName, "GrantPrivacyConsentAndInitialize", &TovalenTapTapInterstitialAds::GrantPrivacyConsentAndInitialize);
}

bool ApplyInterstitialAdsSettings(TovalenTapTapInterstitialAds& ads, const nlohmann::json& settings,
                                  std::string* error) {
  if (!settings.is_object()) {
    *error = "ad controller settings must be a JSON object";
    return false;
  }
  const std::string oldSlotId = ads.interstitialSlotId;
  tv::scene::LoadContext context(ads.engine(), TypeName);
  try {
    tv::scene::SettingsReader reader(context, settings, "");
    ApplySettings(ads, reader);
    reader.Finish();
  } catch (const tv::scene::SceneError& e) {
    *error = e.pointer + ": " + e.message;
    return false;
  }
  // Default rows follow a new shared slot number unless the placements were given too
  if (!settings.contains("placements") && ads.interstitialSlotId != oldSlotId &&
      ads.placements == TovalenTapTapInterstitialAds::DefaultPlacements(oldSlotId)) {
    ads.placements = TovalenTapTapInterstitialAds::DefaultPlacements(ads.interstitialSlotId);
  }
  return true;
}

}  // namespace tovalen
