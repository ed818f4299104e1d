// The interstitial ad controller: a scene component of its own and the only code that
// talks to the advertising SDK. It initialises the SDK once consent is granted, keeps at
// most one advertisement loaded ahead of its trigger, and shows it when the story
// reaches that placement's trigger: each placement once per run, never two shows within
// the minimum interval of real time, and no SDK call at all before consent.
//
//   auto* ads = element->AddComponent<tovalen::TovalenTapTapInterstitialAds>();  // nine default placements
//   ads->GrantPrivacyConsentAndInitialize();
//   bool shown = ads->TryShowPlacement("chapter_08");
//
// Invariants: at most one advertisement held and at most one load outstanding;
// loadedInterstitial and loadedPlacement are set and cleared together; initializing and
// loading are set before the SDK is called and cleared in its callbacks, so a callback
// that runs inside the call finds consistent state. Every SDK call is recorded in
// sdkCalls with the real time and whether consent was granted. The media key is never
// written to the log or the record. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/ads/ad_sdk.hpp"

namespace tovalen {

// Placeholders of the values the ad network issues for the game; a game sets its own in
// its scene description (docs/publishing.md). The media id's placeholder reads as not
// configured, so an unconfigured game never calls the SDK's initialisation.
inline constexpr std::int64_t PlaceholderMediaId = 0;
inline constexpr const char* PlaceholderMediaKey = "【待设置 mediaKey】";
inline constexpr const char* PlaceholderInterstitialSlotId = "1000001";

// One place in the story where an advertisement may show
struct InterstitialPlacement {
  bool enabled = true;
  std::string placementId;    // recorded in the shown set; the ad request's query text
  std::string triggerNodeId;  // a story node id, or the first-screen trigger id
  std::string slotId;         // the ad network's slot number, a positive decimal integer

  InterstitialPlacement() = default;
  InterstitialPlacement(std::string placementId, std::string triggerNodeId, std::string slotId)
      : placementId(std::move(placementId)), triggerNodeId(std::move(triggerNodeId)), slotId(std::move(slotId)) {}

  friend bool operator==(const InterstitialPlacement&, const InterstitialPlacement&) = default;
};

// One recorded SDK call (names: initialize, isInitialized, createAdNative,
// requestPermissions, loadInterstitial, isLoaded, isValid, show, destroy)
struct AdSdkCallRecord {
  std::string call;
  nlohmann::json args;   // an array, or the configuration record's fields without the media key
  double realtime = 0;   // the engine's real-time clock
  bool consent = false;  // privacyConsentGranted at that moment
};

class TovalenTapTapInterstitialAds : public tv::Component {
 public:
  // ---------------------------------------------------------------------------------
  // Settings
  // ---------------------------------------------------------------------------------

  // SDK Config
  bool enableAds = true;  // master switch: when off nothing here touches the SDK
  bool initializeOnAwake = false;
  bool requirePrivacyConsent = true;
  bool blockAllSdkCallsBeforePrivacyConsent = true;
  bool requestPermissionAfterInit = false;
  bool debugLog = false;                      // also the SDK's debug switch
  std::int64_t mediaId = PlaceholderMediaId;  // must be positive to initialise; 0 = not configured
  std::string mediaName = "Tovalen TapTap Android";
  std::string mediaKey = PlaceholderMediaKey;  // 64 letters and digits from the ad network
  std::string mediaVersion = "1";
  std::string gameChannel = "taptap2";
  std::string subChannel = "release";
  std::string tapClientId;  // passed only when not empty
  bool shakeEnabled = false;
  bool allowIDFAAccess = false;
  // A demonstration game: the desktop player (`tovalen play`) answers its SDK calls with
  // the simulated SDK; otherwise it gives the game none
  bool useSimulatedSdk = false;

  // Interstitial Placements
  bool preloadOnStart = true;
  bool showEachPlacementOncePerSession = true;
  float minimumSecondsBetweenShows = 180;  // real seconds
  // The slot number the default placements share
  std::string interstitialSlotId = PlaceholderInterstitialSlotId;
  // Priority order; the nine defaults are added at creation when empty
  std::vector<InterstitialPlacement> placements;

  // The SDK this controller talks to; from the process-wide provider when not set
  std::shared_ptr<AdSdk> sdk;

  // ---------------------------------------------------------------------------------
  // Runtime state (written only by the operations below; never stored)
  // ---------------------------------------------------------------------------------

  std::set<std::string> shownPlacementIds;  // accepted shows of this run
  std::shared_ptr<AdNative> adNative;
  std::shared_ptr<AdInterstitial> loadedInterstitial;  // loaded and waiting, or shown and not yet closed
  std::optional<InterstitialPlacement> loadedPlacement;
  bool initializing = false;
  bool loading = false;
  bool privacyConsentGranted = false;  // never cleared
  // Real seconds of the last accepted show; a double so that exactly the minimum
  // interval after it is allowed
  double lastShowTime = -9999;
  // The SDK answered initialised (to a query or through the success callback)
  bool sdkInitialized = false;
  // The held advertisement was shown and its closed event has not arrived
  bool showing = false;
  std::vector<AdSdkCallRecord> sdkCalls;

  // ---------------------------------------------------------------------------------
  // Operations
  // ---------------------------------------------------------------------------------

  // Lifecycle: default placements, then initialisation when initializeOnAwake is on
  void Awake() override;
  // Lets the SDK deliver what completed since the last frame
  void Update() override;

  // Called by the story component
  bool TryShowPlacement(const std::string& triggerNodeId);  // true only when a show was requested now
  void PreloadNextAvailable();
  void GrantPrivacyConsentAndInitialize();
  bool HasPrivacyConsent() const;
  bool CanUseAds() const;  // rule for showing and preloading

  // Internal steps (public for the tests and the run tools)
  bool CanTouchSdk() const;  // rule for initialising and EnsureReady
  void InitializeSdk();
  bool EnsureReady();
  void Preload(const InterstitialPlacement* placement);
  void AttachEvents(const std::shared_ptr<AdInterstitial>& ad, const InterstitialPlacement& placement);
  InterstitialPlacement* FindPlacement(const std::string& triggerNodeId);
  void CleanupLoadedAd();
  void EnsureDefaultPlacements();
  void DebugLog(const std::string& message);

  // The nine default rows with the given slot number
  static std::vector<InterstitialPlacement> DefaultPlacements(const std::string& slotId);
  // A slot id read as a 64-bit signed decimal integer: white space around it and a
  // leading sign allowed; empty when it does not read
  static std::optional<std::int64_t> ParseSlotId(const std::string& slotId);

 private:
  AdSdk& Sdk();
  double RealNow() const;
  void Record(const char* call, nlohmann::json args);
  std::string Redacted(std::string text) const;

  // Recorded SDK calls
  bool SdkIsInitialized();
  void SdkInitialize(const AdSdkConfig& config, std::function<void()> success, AdFailure failure);
  std::shared_ptr<AdNative> SdkCreateAdNative();
  void SdkRequestPermissions();
  void SdkLoadInterstitial(const AdRequest& request, AdNative::Loaded loaded, AdFailure failed);
  bool AdIsLoaded(AdInterstitial& ad);
  bool AdIsValid(AdInterstitial& ad);
  bool AdShow(AdInterstitial& ad);
  void AdDestroy(AdInterstitial& ad);

  void OnInitSucceeded();
  void OnClosed(const AdInterstitial* ad, const std::string& placementId);

  // Callbacks hold a weak reference: an answer after the controller is gone is dropped
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  // The advertisement inside its Show call, and whether it closed within that call
  const AdInterstitial* showCallAd_ = nullptr;
  bool closedDuringShowCall_ = false;
};

// Scene-file registration: the type "TovalenTapTapInterstitialAds" with every setting
// read by its field name (placements as records with their field names)
void RegisterInterstitialAdsComponentType();

// Applies designer settings ({field: value}) to a live controller with the scene
// loader's reader; false with an error naming the field
bool ApplyInterstitialAdsSettings(TovalenTapTapInterstitialAds& ads, const nlohmann::json& settings,
                                  std::string* error);

}  // namespace tovalen
