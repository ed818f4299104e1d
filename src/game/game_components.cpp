/*
 * Makes the story, safe-area and interstitial-ad component types available to scene files,
 * registering all three before adding settings help for story and ads.
 */
#include "game/game_components.hpp"

#include "game/ads/interstitial_ads.hpp"
#include "game/story/story_settings.hpp"
#include "game/ui/safe_area_fitter.hpp"

namespace tovalen {

void RegisterGameComponentTypes() {
  RegisterStoryComponentType();
  RegisterSafeAreaFitterComponentType();
  RegisterInterstitialAdsComponentType();
  RegisterStoryComponentHelp();
  RegisterInterstitialAdsComponentHelp();
}

}  // namespace tovalen
