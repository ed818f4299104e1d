// The safe-area fitter: keeps its element's rectangle equal to the device's safe area
// (notches, rounded corners, gesture bars), re-fitting whenever the safe area or the
// screen size changes.
//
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
#include "engine/core/rect_transform.hpp"

namespace tovalen {

class TovalenSafeAreaFitter : public tv::Component {
 public:
  // State at the last fit; all zero before the first
  tv::RectF lastSafeArea{0, 0, 0, 0};
  tv::Vec2 lastScreenSize{0, 0};

  // Fits the rectangle to the current safe area now
  void ApplySafeArea();

  // Lifecycle: creation finds the rectangle and fits; every enabling fits; each frame
  // re-fits when the safe area or the screen size changed
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  std::unique_ptr<tv::Component> Clone() const override;

 private:
  tv::RectTransform* rect_ = nullptr;
};

// Makes "TovalenSafeAreaFitter" available to scene description files (no settings)
void RegisterSafeAreaFitterComponentType();

}  // namespace tovalen
