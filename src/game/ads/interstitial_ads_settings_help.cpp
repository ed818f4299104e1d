// Help for the scene settings of the ad controller component, for the scene schema (`tovalen
// schema`): what each setting is for and, for numbers, the range the designer keeps it in.
// A setting added to the component's Apply needs a row here (the schema test names it).
#include "engine/scene_file/component_registry.hpp"
#include "game/game_components.hpp"

namespace tovalen {

// Registers the help text for the ad controller's scene settings: one description of the
// component, then rows that pair a setting's name with its explanation. The rows are descriptive
// strings only; the values themselves are read by ApplySettings in the settings binding and the
// defaults are member initialisers in the controller's header. A change to how a setting behaves
// therefore has to be carried into its wording here by hand, since nothing in this function
// derives the text from the code.
void RegisterInterstitialAdsComponentHelp() {
  // The first argument must stay the same string as TypeName in the settings binding, and each
  // row's name must match a field read there, letter for letter. A dot leads into the records of a
  // list: "placements.slotId" describes the slotId that ReadPlacement reads from one entry of
  // placements. The rows are kept in alphabetical order, not in the reading order of
  // ApplySettings. Limits such as a positive mediaId appear here as wording and are not checked by
  // this call.
  tv::scene::RegisterComponentHelp(
      "TovalenTapTapInterstitialAds", "The interstitial ad controller: the only part of the game that talks to the advertising SDK, and the placements where advertisements may show.",
      {
      {"allowIDFAAccess", "Passed to the SDK: whether it may read the iOS advertising identifier."},
      {"blockAllSdkCallsBeforePrivacyConsent", "While consent is required and not granted, not even initialisation may call the SDK. The story component sets it on."},
      {"debugLog", "Write the controller's messages to the engine log; also passed to the SDK as its debug switch."},
      {"enableAds", "Master switch; when off, nothing here touches the SDK."},
      {"gameChannel", "Distribution channel passed to the SDK."},
      {"initializeOnAwake", "Initialise the SDK as soon as the controller is created. The story component sets it off."},
      {"interstitialSlotId", "The ad network's interstitial slot number that the default placements share (a placeholder until the game sets it)."},
      {"mediaId", "The media id the ad network issued for this application; must be positive for the SDK to initialise."},
      {"mediaKey", "The media key that the ad network issued for this application: 64 letters and digits."},
      {"mediaName", "Media name passed to the SDK."},
      {"mediaVersion", "Media version passed to the SDK."},
      {"minimumSecondsBetweenShows", "Minimum real time between two accepted shows."},
      {"placements", "Where advertisements may show, in priority order."},
      {"placements.enabled", "A disabled placement is never shown or preloaded."},
      {"placements.placementId", "The placement's name, for messages and logs."},
      {"placements.slotId", "The ad network's slot number the placement loads."},
      {"placements.triggerNodeId", "The story node whose start offers this placement."},
      {"preloadOnStart", "Preload the first eligible placement as soon as the SDK is ready."},
      {"requestPermissionAfterInit", "After a successful initialisation, ask the SDK to request its runtime permissions. The story component sets it off."},
      {"requirePrivacyConsent", "Consent is required before the game and the ads start."},
      {"shakeEnabled", "Passed to the SDK: whether its shake interaction (\"摇一摇\") is on."},
      {"showEachPlacementOncePerSession", "A placement that was shown in this run is never shown or preloaded again in the run."},
      {"subChannel", "Sub-channel passed to the SDK."},
      {"tapClientId", "TapTap client id; passed to the SDK only when not empty."},
      {"useSimulatedSdk", "A demonstration game: the desktop player answers its SDK calls with the simulated SDK; otherwise it gives the game none."},
      });
}

}  // namespace tovalen
