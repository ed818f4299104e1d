// The bridge of builds without an Android host (desktop, tests): nothing to read, so
// every read answers its fallback, and that is no failure.
#if !defined(__ANDROID__)

#include "engine/platform/android_bridge.hpp"

namespace tv {

namespace {

class NoHostAndroidBridge final : public AndroidBridge {
 public:
  bool hasHost() const override { return false; }
  AndroidBoolRead ReadSharedPreferencesBool(std::string_view, std::string_view, bool fallback) override {
    AndroidBoolRead r;
    r.value = fallback;
    return r;
  }
};

}  // namespace

std::unique_ptr<AndroidBridge> CreatePlatformAndroidBridge() { return std::make_unique<NoHostAndroidBridge>(); }

}  // namespace tv

#endif
