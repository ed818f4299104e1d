// Device profiles for `tovalen play --device NAME`: a phone's resolution and safe area
// simulated in a desktop window (the image is letterboxed into the window).
// Usage (compiled in tests/usage_snippets_test.cpp):
//   const tv::DeviceProfile* p = tv::FindDeviceProfile("phone-notch");
//   if (!p) std::cerr << "unknown device; known: " << tv::DeviceProfileNames() << "\n";
//
// The safe area is in pixels from the bottom-left, as the engine's Screen reports it.
// "desktop" is the ordinary window: its screen follows the window size.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace tv {

struct DeviceProfile {
  std::string_view name;
  std::string_view description;
  int width = 0;   // screen pixels; 0: the window's size (desktop)
  int height = 0;
  RectF safeArea;  // ignored when width is 0
  bool mobile = false;
};

std::span<const DeviceProfile> DeviceProfiles();
// Exact name; null when unknown
const DeviceProfile* FindDeviceProfile(std::string_view name);
// "desktop, phone-notch, ..." for help and error texts
std::string DeviceProfileNames();

}  // namespace tv
