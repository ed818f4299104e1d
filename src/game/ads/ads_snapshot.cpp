/*
 * Builds the JSON from plain reads of the controller's public fields, so taking a snapshot adds
 * nothing to the call record it reports.
 */
#include "game/ads/ads_snapshot.hpp"

#include "game/ads/interstitial_ads.hpp"

namespace tovalen {

using nlohmann::json;

json AdsSnapshot(const TovalenTapTapInterstitialAds* ads) {
  if (!ads) {
    json none = {{"sdkCalls", json::array()}};
    // Keep this list in step with the keys set below; a key missing here would be absent, not
    // null, without a controller.
    for (const char* member : {"initialized", "initializing", "loading", "privacyConsentGranted", "loadedPlacement",
                               "shownPlacementIds", "lastShowTime", "showing"}) {
      none[member] = nullptr;
    }
    return none;
  }
  json calls = json::array();
  for (const AdSdkCallRecord& c : ads->sdkCalls) {
    calls.push_back({{"call", c.call}, {"args", c.args}, {"realtime", c.realtime}, {"consent", c.consent}});
  }
  json shown = json::array();
  // The set iterates in sorted order, so this is not the order of showing.
  for (const std::string& id : ads->shownPlacementIds) shown.push_back(id);
  json j;
  j["sdkCalls"] = calls;
  j["initialized"] = ads->sdkInitialized;
  j["initializing"] = ads->initializing;
  j["loading"] = ads->loading;
  j["privacyConsentGranted"] = ads->privacyConsentGranted;
  j["loadedPlacement"] =
      ads->loadedInterstitial && ads->loadedPlacement ? json(ads->loadedPlacement->placementId) : json(nullptr);
  j["shownPlacementIds"] = shown;
  // Stays -9999 until a show is accepted.
  j["lastShowTime"] = ads->lastShowTime;
  j["showing"] = ads->showing;
  return j;
}

}  // namespace tovalen
