// The canvas: root of a UI tree. Its scaler maps a reference resolution onto the screen
// so that layout units (canvas units) stay stable across phone resolutions.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::Element* root = engine.CreateElement("Canvas", nullptr, scene);
//   auto* canvas = root->AddComponent<tv::Canvas>();
//   tv::RectF r = canvas->CanvasRect();    // {0, 0, width, height} in canvas units
//
// scaleFactor = screen pixels per canvas unit. With ScaleWithScreenSize the factor is a
// log-space blend of width ratio and height ratio: matchWidthOrHeight 0 keeps the
// reference width, 1 keeps the reference height. A canvas element's own rectangle is
// CanvasRect(); its rect fields are ignored.
#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace tv {

class Canvas : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  // Scaler
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;  // 0..1
  float constantScaleFactor = 1;    // ConstantPixelSize only

  // Drawing and ray casts: higher orders lie above lower ones
  int sortingOrder = 0;

  // Pixels per canvas unit for the engine's current screen
  float scaleFactor() const;
  // The same for any screen size (pure)
  static float ComputeScaleFactor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight);
  // The canvas rectangle in canvas units: origin at the bottom-left of the screen
  RectF CanvasRect() const;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Canvas>(*this); }
};

}  // namespace tv
