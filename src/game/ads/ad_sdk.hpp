// The advertising SDK as the ad controller sees it: initialise with a configuration
// record, ask whether it is initialised, create an ad loader, request permissions, load
// an interstitial, and on an advertisement: loaded, valid, show, destroy and its shown,
// clicked and closed events. Implementations sit side by side: the scripted SDK (tests,
// `tovalen run`), the simulated SDK (desktop preview) and "no SDK"; an Android binding
// of the ad network's client library implements the same classes over JNI.
//
//   tovalen::SetAdSdkProvider(tovalen::SimulatedAdSdkProvider());   // before the scene loads
//   std::shared_ptr<tovalen::AdSdk> sdk = tovalen::MakeAdSdk(*controllerElement);
//   sdk->Initialize(config, [] { /* ready */ }, [](const tovalen::AdError* e) { /* e may be null */ });
//
// Contract every implementation keeps:
// - Everything happens on the main thread. A callback or event may run inside the call
//   that caused it or in a later frame (from Update); a binding whose library answers on
//   another thread queues the answers and delivers them from Update.
// - Initialize calls exactly one of its two callbacks; by the time success arrives,
//   IsInitialized answers true. LoadInterstitial calls exactly one of its two callbacks.
// - The controller is the only strong owner of an advertisement. An implementation keeps
//   weak references only, holds a strong one just while it raises an event, and copies
//   the handler before calling it (the handler may destroy the advertisement).
// - After Destroy no event of that advertisement arrives.
// - Creating an implementation makes no SDK call; nothing reaches the ad network before
//   the first operation below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tv {
class Element;
}  // namespace tv

namespace tovalen {

// Configuration record of an initialisation, in the order the controller fills it
struct AdSdkConfig {
  std::int64_t mediaId = 0;
  std::string mediaName;
  std::string mediaKey;  // secret: never logged, never recorded
  std::string mediaVersion;
  std::string gameChannel;
  std::string subChannel;
  bool debug = false;
  bool shakeEnabled = false;
  bool allowIDFAAccess = false;
  std::optional<std::string> tapClientId;  // only when the game has one
};

// One interstitial request: the slot number as space id (greater than 0) and a query text
struct AdRequest {
  std::int64_t spaceId = 0;
  std::string query;
};

// An error object of the SDK, by its text form
struct AdError {
  std::string text;
};

// A failure callback; null when the SDK gave no error object
using AdFailure = std::function<void(const AdError* error)>;

// Handlers of an advertisement's events (an empty handler ignores its event)
struct AdInterstitialEvents {
  std::function<void()> shown;
  std::function<void()> clicked;
  std::function<void()> closed;
};

// A loaded full-screen advertisement
class AdInterstitial {
 public:
  virtual ~AdInterstitial() = default;
  // From a successful load until a show was accepted or it was destroyed
  virtual bool IsLoaded() = 0;
  // Whether the SDK can still display it
  virtual bool IsValid() = 0;
  // True when the SDK accepted to display it; afterwards it reports not loaded
  virtual bool Show() = 0;
  // Releases it; no event of it arrives afterwards
  virtual void Destroy() = 0;
  // Replaces the handlers
  virtual void SetEvents(AdInterstitialEvents events) = 0;
};

// The ad loader; it does not fail to be created
class AdNative {
 public:
  using Loaded = std::function<void(std::shared_ptr<AdInterstitial> ad)>;
  virtual ~AdNative() = default;
  // A request refused at once fails inside the call; otherwise the answer comes later
  virtual void LoadInterstitial(const AdRequest& request, Loaded loaded, AdFailure failed) = 0;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  // True only after an initialisation of this run has succeeded
  virtual bool IsInitialized() = 0;
  virtual void Initialize(const AdSdkConfig& config, std::function<void()> success, AdFailure failure) = 0;
  virtual std::shared_ptr<AdNative> CreateAdNative() = 0;
  // Asks the operating system for the SDK's runtime permissions; no result
  virtual void RequestPermissions() = 0;
  // Once per frame from the controller, with the real-time clock: delivers what has
  // completed since the last frame. Not an SDK operation of its own.
  virtual void Update(double realTime) { (void)realTime; }
};

// Where a controller gets its SDK. The app sets one process-wide provider before the
// scene loads; host is the controller's element (its engine and scene).
using AdSdkProvider = std::function<std::shared_ptr<AdSdk>(tv::Element& host)>;

// An empty provider means "no SDK"
void SetAdSdkProvider(AdSdkProvider provider);
// The provider's SDK for host, or "no SDK" when no provider is set or it gives none
std::shared_ptr<AdSdk> MakeAdSdk(tv::Element& host);

// Providers of the built-in implementations
AdSdkProvider SimulatedAdSdkProvider();  // a new simulated SDK for each host
std::shared_ptr<AdSdk> MakeNoAdSdk();

}  // namespace tovalen
