#include "engine/backend/sdl/window/device_profiles.hpp"

#include <array>

namespace tv {
namespace {

// Landscape phones: the notch (camera cut-out) on the left edge takes 110 px, the
// rounded corners and gesture bar 40 px on the right and at the bottom
constexpr std::array<DeviceProfile, 6> Profiles{{
    {"desktop", "resizable desktop window, 1280x720 to start", 0, 0, {}, false},
    {"phone-notch", "2400x1080 landscape phone with a notch on the left", 2400, 1080, {110, 40, 2250, 1040}, true},
    {"phone-20x9", "2400x1080 landscape phone without a notch", 2400, 1080, {0, 0, 2400, 1080}, true},
    {"phone-16x9", "1920x1080 landscape phone", 1920, 1080, {0, 0, 1920, 1080}, true},
    {"phone-small", "1280x720 landscape phone", 1280, 720, {0, 0, 1280, 720}, true},
    {"tablet", "2048x1536 landscape tablet (4:3)", 2048, 1536, {0, 0, 2048, 1536}, true},
}};

}  // namespace

std::span<const DeviceProfile> DeviceProfiles() { return Profiles; }

const DeviceProfile* FindDeviceProfile(std::string_view name) {
  for (const DeviceProfile& p : Profiles) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

std::string DeviceProfileNames() {
  std::string out;
  for (const DeviceProfile& p : Profiles) {
    if (!out.empty()) out += ", ";
    out += p.name;
  }
  return out;
}

}  // namespace tv
