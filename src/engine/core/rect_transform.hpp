// The rectangle every element carries: anchors in fractions of the parent's rectangle,
// offsets of the corners from the anchors, and a pivot.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   el->rect.anchorMin = {0, 0}; el->rect.anchorMax = {1, 1};   // stretch
//   el->rect.offsetMin = {10, 10}; el->rect.offsetMax = {-10, -10};
//   tv::Vec2 size = el->rect.SizeDelta();
//
// Layout maths (world rectangles, canvas scaling) lives in engine/ui/rect_layout.hpp.
// Invariant: offsetMin is the bottom-left corner's offset, offsetMax the top-right's.
#pragma once

#include "engine/core/math.hpp"

namespace tv {

struct RectTransform {
  // A new element is anchored at its parent's centre with no size
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 offsetMin{0, 0};
  Vec2 offsetMax{0, 0};
  Vec2 pivot{0.5f, 0.5f};

  // Size beyond the anchored span (offsetMax - offsetMin)
  Vec2 SizeDelta() const { return offsetMax - offsetMin; }
  // Pivot position relative to the anchors' reference point
  Vec2 AnchoredPosition() const {
    return {offsetMin.x + SizeDelta().x * pivot.x, offsetMin.y + SizeDelta().y * pivot.y};
  }
  void SetSizeDelta(Vec2 size) {
    Vec2 pos = AnchoredPosition();
    offsetMin = {pos.x - size.x * pivot.x, pos.y - size.y * pivot.y};
    offsetMax = {offsetMin.x + size.x, offsetMin.y + size.y};
  }
  void SetAnchoredPosition(Vec2 pos) {
    Vec2 delta = pos - AnchoredPosition();
    offsetMin = offsetMin + delta;
    offsetMax = offsetMax + delta;
  }
};

}  // namespace tv
