// Story-side ad triggers not built yet. Each body does nothing, so that the calls from
// start-up and playback are fixed and the game links; the ads builder moves them into
// their own files here.
#include "game/story/story_component.hpp"

namespace tovalen {

void TovalenRovuvuDE::EnsureTapTapInterstitialAds() {
  // Not built yet: find or create the ad controller and bind it to the privacy gate
}
void TovalenRovuvuDE::TryShowTapTapInterstitialOnFirstGameScreen() {
  // Not built yet: start the first-game-screen routine once per run
}
tv::Routine TovalenRovuvuDE::TryShowTapTapInterstitialOnFirstGameScreenRoutine() {
  // Not built yet: retry the first-screen placement every half second for a while
  co_return;
}
void TovalenRovuvuDE::TryShowTapTapInterstitialForNode(const std::string& nodeId) {
  // Not built yet: ask the controller to show the placement triggered by the node id
}
void TovalenRovuvuDE::GrantPrivacyConsentToTapTapAds() {
  // Not built yet: tapTapInterstitialAds->GrantPrivacyConsentAndInitialize() when there is a controller
}

}  // namespace tovalen
