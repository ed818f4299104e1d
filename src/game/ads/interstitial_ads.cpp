// The ad controller's rules: consent and readiness, initialisation, preloading one
// placement ahead, showing at a trigger under the once-per-run and interval limits, and
// the advertisement's events. Messages go through DebugLog only.
#include "game/ads/interstitial_ads.hpp"

#include <charconv>
#include <utility>

#include "engine/core/engine.hpp"

namespace tovalen {

namespace {

constexpr const char* LogPrefix = "[Tovalen TapTap Ads] ";

// Frame-summed real time lands a hair either side of a whole interval; exactly the
// minimum interval must pass
constexpr double ClockSlack = 1e-6;

struct DefaultRow {
  const char* placementId;
  const char* triggerNodeId;
};
constexpr DefaultRow DefaultRows[] = {
    {"ad_00_game_entry", "game_entry"}, {"ad_01_chapter_08", "chapter_08"}, {"ad_02_chapter_17", "chapter_17"},
    {"ad_03_chapter_26", "chapter_26"}, {"ad_04_chapter_35", "chapter_35"}, {"ad_05_chapter_44", "chapter_44"},
    {"ad_06_chapter_53", "chapter_53"}, {"ad_07_chapter_62", "chapter_62"}, {"ad_08_chapter_71", "chapter_71"},
};

// White space as the invariant number reader skips it: tab to carriage return, space
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string ErrorText(const AdError* error) { return error ? error->text : std::string(); }

}  // namespace

// Lifecycle

void TovalenTapTapInterstitialAds::Awake() {
  EnsureDefaultPlacements();
  if (initializeOnAwake) InitializeSdk();
}

void TovalenTapTapInterstitialAds::Update() {
  if (sdk) sdk->Update(RealNow());
}

// Placements

std::vector<InterstitialPlacement> TovalenTapTapInterstitialAds::DefaultPlacements(const std::string& slotId) {
  std::vector<InterstitialPlacement> rows;
  for (const DefaultRow& row : DefaultRows) rows.emplace_back(row.placementId, row.triggerNodeId, slotId);
  return rows;
}

void TovalenTapTapInterstitialAds::EnsureDefaultPlacements() {
  if (!placements.empty()) return;
  placements = DefaultPlacements(interstitialSlotId);
}

InterstitialPlacement* TovalenTapTapInterstitialAds::FindPlacement(const std::string& triggerNodeId) {
  // Disabled rows are found like the others; the caller refuses them
  for (InterstitialPlacement& p : placements) {
    if (p.triggerNodeId == triggerNodeId) return &p;
  }
  return nullptr;
}

std::optional<std::int64_t> TovalenTapTapInterstitialAds::ParseSlotId(const std::string& slotId) {
  std::size_t begin = 0, end = slotId.size();
  while (begin < end && IsNumberSpace(slotId[begin])) ++begin;
  while (end > begin && IsNumberSpace(slotId[end - 1])) --end;
  bool negative = false;
  if (begin < end && (slotId[begin] == '+' || slotId[begin] == '-')) {
    negative = slotId[begin] == '-';
    ++begin;
  }
  if (begin == end) return std::nullopt;
  for (std::size_t i = begin; i < end; ++i) {
    if (slotId[i] < '0' || slotId[i] > '9') return std::nullopt;
  }
  // Read with the sign so that the most negative value fits
  std::string digits = negative ? "-" : "";
  digits.append(slotId, begin, end - begin);
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Consent rules

bool TovalenTapTapInterstitialAds::HasPrivacyConsent() const { return !requirePrivacyConsent || privacyConsentGranted; }

bool TovalenTapTapInterstitialAds::CanUseAds() const { return enableAds && HasPrivacyConsent(); }

bool TovalenTapTapInterstitialAds::CanTouchSdk() const {
  if (!enableAds) return false;
  if (blockAllSdkCallsBeforePrivacyConsent && requirePrivacyConsent) return privacyConsentGranted;
  return true;
}

void TovalenTapTapInterstitialAds::GrantPrivacyConsentAndInitialize() {
  privacyConsentGranted = true;
  InitializeSdk();
}

// Initialisation and readiness

void TovalenTapTapInterstitialAds::InitializeSdk() {
  if (!CanTouchSdk() || initializing) return;
  if (SdkIsInitialized()) {
    adNative = SdkCreateAdNative();
    if (preloadOnStart) PreloadNextAvailable();
    return;
  }
  if (mediaId <= 0) {
    DebugLog("TapTap ad mediaId is not configured.");
    return;
  }
  initializing = true;
  AdSdkConfig config;
  config.mediaId = mediaId;
  config.mediaName = mediaName;
  config.mediaKey = mediaKey;
  config.mediaVersion = mediaVersion;
  config.gameChannel = gameChannel;
  config.subChannel = subChannel;
  config.debug = debugLog;
  config.shakeEnabled = shakeEnabled;
  config.allowIDFAAccess = allowIDFAAccess;
  if (!tapClientId.empty()) config.tapClientId = tapClientId;
  std::weak_ptr<char> alive = alive_;
  SdkInitialize(
      config,
      [this, alive] {
        if (!alive.expired()) OnInitSucceeded();
      },
      [this, alive](const AdError* error) {
        if (alive.expired()) return;
        initializing = false;
        // No retry timer: the next EnsureReady starts initialisation again
        DebugLog("TapTap ad SDK init failed: " + Redacted(ErrorText(error)));
      });
}

void TovalenTapTapInterstitialAds::OnInitSucceeded() {
  initializing = false;
  sdkInitialized = true;
  adNative = SdkCreateAdNative();
  if (requestPermissionAfterInit && HasPrivacyConsent()) SdkRequestPermissions();
  DebugLog("TapTap ad SDK initialized.");
  if (preloadOnStart) PreloadNextAvailable();
}

bool TovalenTapTapInterstitialAds::EnsureReady() {
  if (!CanTouchSdk()) return false;
  if (!SdkIsInitialized()) {
    // Not ready in this call even when the initialisation completes inside it
    InitializeSdk();
    return false;
  }
  if (!adNative) adNative = SdkCreateAdNative();
  return adNative != nullptr;
}

// Loading

void TovalenTapTapInterstitialAds::PreloadNextAvailable() {
  if (!CanUseAds() || loading || !EnsureReady()) return;
  for (InterstitialPlacement& p : placements) {
    if (!p.enabled) continue;
    if (showEachPlacementOncePerSession && shownPlacementIds.contains(p.placementId)) continue;
    Preload(&p);
    return;
  }
}

void TovalenTapTapInterstitialAds::Preload(const InterstitialPlacement* placement) {
  if (!placement || loading || !EnsureReady()) return;
  // A copy: the callbacks outlive any change to the list
  const InterstitialPlacement p = *placement;
  std::optional<std::int64_t> slot = ParseSlotId(p.slotId);
  if (!slot || *slot <= 0) {
    DebugLog("Invalid TapTap interstitial slot id: " + p.slotId);
    return;
  }
  CleanupLoadedAd();
  loading = true;
  std::weak_ptr<char> alive = alive_;
  auto failed = [this, alive, p](const AdError* error) {
    if (alive.expired()) return;
    loadedInterstitial.reset();
    loadedPlacement.reset();
    showing = false;
    loading = false;
    DebugLog("Interstitial load failed: " + p.placementId + " / " + Redacted(ErrorText(error)));
  };
  auto loaded = [this, alive, p, failed](std::shared_ptr<AdInterstitial> ad) {
    if (alive.expired()) return;
    // A loaded answer without an advertisement is a failure without an error object
    if (!ad) {
      failed(nullptr);
      return;
    }
    loadedInterstitial = ad;
    loading = false;
    loadedPlacement = p;
    showing = false;
    AttachEvents(ad, p);
    DebugLog("Interstitial loaded: " + p.placementId + " / slot " + p.slotId);
  };
  SdkLoadInterstitial(AdRequest{*slot, p.placementId}, loaded, failed);
}

void TovalenTapTapInterstitialAds::CleanupLoadedAd() {
  if (loadedInterstitial) {
    // Kept alive through the SDK's destroy, which may run inside one of its own events
    std::shared_ptr<AdInterstitial> ad = std::move(loadedInterstitial);
    loadedInterstitial.reset();
    AdDestroy(*ad);
  }
  loadedPlacement.reset();
  showing = false;
}

// Events

void TovalenTapTapInterstitialAds::AttachEvents(const std::shared_ptr<AdInterstitial>& ad,
                                                const InterstitialPlacement& placement) {
  if (!ad) return;
  std::weak_ptr<char> alive = alive_;
  const std::string id = placement.placementId;
  const AdInterstitial* self = ad.get();
  AdInterstitialEvents events;
  events.shown = [this, alive, id] {
    if (!alive.expired()) DebugLog("Interstitial shown: " + id);
  };
  events.clicked = [this, alive, id] {
    if (!alive.expired()) DebugLog("Interstitial clicked: " + id);
  };
  events.closed = [this, alive, id, self] {
    if (!alive.expired()) OnClosed(self, id);
  };
  ad->SetEvents(std::move(events));
}

void TovalenTapTapInterstitialAds::OnClosed(const AdInterstitial* ad, const std::string& placementId) {
  DebugLog("Interstitial closed: " + placementId);
  // Only the advertisement still held is released; another one is not this event's
  if (loadedInterstitial.get() != ad) return;
  if (showCallAd_ == ad) {
    // Closed inside its own Show call: finish once the show is on record, so the next
    // preload already skips this placement
    closedDuringShowCall_ = true;
    return;
  }
  CleanupLoadedAd();
  PreloadNextAvailable();
}

// Showing

bool TovalenTapTapInterstitialAds::TryShowPlacement(const std::string& triggerNodeId) {
  if (!CanUseAds() || triggerNodeId.empty()) return false;
  const InterstitialPlacement* found = FindPlacement(triggerNodeId);
  if (!found) return false;
  const InterstitialPlacement placement = *found;
  if (!placement.enabled) return false;
  if (showEachPlacementOncePerSession && shownPlacementIds.contains(placement.placementId)) return false;
  if (RealNow() - lastShowTime + ClockSlack < minimumSecondsBetweenShows) {
    PreloadNextAvailable();
    return false;
  }
  if (!EnsureReady()) return false;
  if (loadedInterstitial && loadedPlacement && loadedPlacement->placementId == placement.placementId) {
    std::shared_ptr<AdInterstitial> ad = loadedInterstitial;
    if (AdIsLoaded(*ad) && AdIsValid(*ad)) {
      showCallAd_ = ad.get();
      closedDuringShowCall_ = false;
      const bool accepted = AdShow(*ad);
      showCallAd_ = nullptr;
      const bool closedInside = std::exchange(closedDuringShowCall_, false);
      if (accepted) {
        lastShowTime = RealNow();
        shownPlacementIds.insert(placement.placementId);
        if (loadedInterstitial == ad) showing = true;
        DebugLog("Interstitial show requested: " + placement.placementId);
        if (closedInside && loadedInterstitial == ad) {
          CleanupLoadedAd();
          PreloadNextAvailable();
        }
        return true;
      }
      DebugLog("Interstitial show failed: " + placement.placementId);
    }
    CleanupLoadedAd();
  }
  Preload(&placement);
  return false;
}

// Log

void TovalenTapTapInterstitialAds::DebugLog(const std::string& message) {
  if (debugLog) engine().log.Info(LogPrefix + message);
}

std::string TovalenTapTapInterstitialAds::Redacted(std::string text) const {
  // SDK error texts are the SDK's own; the media key must not reach the log through one
  if (mediaKey.empty()) return text;
  for (std::size_t at = text.find(mediaKey); at != std::string::npos; at = text.find(mediaKey, at + 3)) {
    text.replace(at, mediaKey.size(), "***");
  }
  return text;
}

double TovalenTapTapInterstitialAds::RealNow() const { return engine().clock.realTimeSinceStartup(); }

}  // namespace tovalen
