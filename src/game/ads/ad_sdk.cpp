// The process-wide SDK provider and "no SDK": a platform without the ad network's
// library, where every initialisation fails at once and the controller never gets ready.
#include "game/ads/ad_sdk.hpp"

#include <utility>

namespace tovalen {

namespace {

constexpr const char* NoSdkError = "no ad SDK on this platform";

class NoAdNative : public AdNative {
 public:
  void LoadInterstitial(const AdRequest&, Loaded, AdFailure failed) override {
    AdError error{NoSdkError};
    if (failed) failed(&error);
  }
};

class NoAdSdk : public AdSdk {
 public:
  bool IsInitialized() override { return false; }
  void Initialize(const AdSdkConfig&, std::function<void()>, AdFailure failure) override {
    AdError error{NoSdkError};
    if (failure) failure(&error);
  }
  std::shared_ptr<AdNative> CreateAdNative() override { return std::make_shared<NoAdNative>(); }
  void RequestPermissions() override {}
};

AdSdkProvider& Provider() {
  static AdSdkProvider provider;
  return provider;
}

}  // namespace

void SetAdSdkProvider(AdSdkProvider provider) { Provider() = std::move(provider); }

std::shared_ptr<AdSdk> MakeAdSdk(tv::Element& host) {
  std::shared_ptr<AdSdk> sdk;
  if (const AdSdkProvider& provider = Provider()) sdk = provider(host);
  return sdk ? sdk : MakeNoAdSdk();
}

std::shared_ptr<AdSdk> MakeNoAdSdk() { return std::make_shared<NoAdSdk>(); }

}  // namespace tovalen
