// Masks: clip the element's descendants to the element's rectangle, for drawing and
// for ray casts.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   el->AddComponent<tv::Image>();                       // the mask's shape
//   el->AddComponent<tv::Mask>()->showMaskGraphic = false;
//
// Mask clips by its element's rectangle (the image on the element is drawn only when
// showMaskGraphic is set); RectMask2D clips by the rectangle with no graphic needed.
// A disabled mask clips nothing.
#pragma once

#include <memory>

#include "engine/core/component.hpp"

namespace tv {

class Mask : public Component {
 public:
  bool showMaskGraphic = true;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Mask>(*this); }
};

class RectMask2D : public Component {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<RectMask2D>(*this); }
};

}  // namespace tv
