// The consent bridge of platforms without an Android host (desktop, browser, tests):
// nothing to read, so every read answers its fallback, and that is no failure.
#pragma once

#include "engine/platform/android_bridge.hpp"

namespace tv {

class NoHostAndroidBridge final : public AndroidBridge {
 public:
  bool hasHost() const override { return false; }
  AndroidBoolRead ReadSharedPreferencesBool(std::string_view, std::string_view, bool fallback) override {
    AndroidBoolRead r;
    r.value = fallback;
    return r;
  }
};

}  // namespace tv
