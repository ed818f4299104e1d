// Screen and device facts the game reads: size, safe area, orientation, sleep time-out,
// and whether the device is a phone or the desktop preview.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::RectF safe = engine.screen.safeArea;     // pixels from the bottom-left
//   if (engine.device.isMobile) engine.screen.orientation = tv::Orientation::LandscapeLeft;
//
// Back ends write width/height/safeArea; the game may write orientation and sleepTimeout
// and the back end applies them where the platform allows.
#pragma once

#include "engine/core/math.hpp"

namespace tv {

enum class Orientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Sleep time-out values as the platform knows them
namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

struct Screen {
  int width = 1920;
  int height = 1080;
  RectF safeArea{0, 0, 1920, 1080};
  Orientation orientation = Orientation::LandscapeLeft;
  int sleepTimeout = SleepTimeout::SystemSetting;
};

struct Device {
  bool isMobile = false;
  // Running inside the authoring preview (tovalen play --preview), not a shipped build
  bool isEditorPreview = false;
};

}  // namespace tv
