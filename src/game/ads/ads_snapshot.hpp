// The ad controller's state as JSON for `tovalen run` and tests: the record of SDK calls
// and the flags that say where initialisation, loading and showing stand.
//
//   nlohmann::json j = tovalen::AdsSnapshot(story->tapTapInterstitialAds);
//   j["sdkCalls"][0]["call"];   // "isInitialized", "initialize", ...
//
// Members: sdkCalls [{call, args, realtime, consent}], initialized, initializing, loading,
// privacyConsentGranted, loadedPlacement (the held advertisement's placement id or null),
// shownPlacementIds, lastShowTime, showing. For no controller sdkCalls is [] and every
// other member null, so "the SDK saw no call" reads the same with advertising off. Never
// calls the SDK.
#pragma once

#include <nlohmann/json.hpp>

namespace tovalen {

class TovalenTapTapInterstitialAds;

nlohmann::json AdsSnapshot(const TovalenTapTapInterstitialAds* ads);

}  // namespace tovalen
