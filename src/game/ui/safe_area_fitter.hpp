// The safe-area fitter: keeps its element's rectangle equal to the device's safe area
// (notches, rounded corners, gesture bars), re-fitting whenever the safe area or the
// screen size changes.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   root->AddComponent<tovalen::TovalenSafeAreaFitter>();   // fits at once
//   engine.screen.safeArea = {40, 0, 720, 400};            // next frame re-fits
//   tovalen::RegisterSafeAreaFitterComponentType();        // for scene files
//
// The anchors are fractions of the screen, so the element covers the safe area exactly
// when its parent spans the whole screen (panel roots directly under the canvas).
// Offsets are set to zero; the pivot is never touched. A screen size of 0 skips the fit.
#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/not_copied.hpp"

namespace tovalen {

class TovalenSafeAreaFitter : public tv::Component {
 public:
  // State at the last fit; all zero before the first (a copy fits its own element afresh)
  tv::NotCopied<tv::RectF> lastSafeArea;
  tv::NotCopied<tv::Vec2> lastScreenSize;

  // Fits the rectangle to the current safe area now
  void ApplySafeArea();

  // Lifecycle: creation fits; every enabling fits; each frame re-fits when the safe area
  // or the screen size changed
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  std::unique_ptr<tv::Component> Clone() const override { return std::make_unique<TovalenSafeAreaFitter>(*this); }
};

// Makes "TovalenSafeAreaFitter" available to scene description files (no settings)
void RegisterSafeAreaFitterComponentType();

}  // namespace tovalen
