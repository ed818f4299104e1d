// Canvas group: fades an element and everything under it when drawn, without touching
// the colours, flags or anything else the game keeps as state.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto* group = root->AddComponent<tv::CanvasGroup>();
//   group->alpha = 0.5f;                 // the whole subtree drawn half transparent
//   group->drawWhileInactive = true;     // a closed screen still drawn while it fades out
//
// alpha multiplies the drawn alpha of the element and its subtree (nested groups
// multiply); outside 0..1 it is clamped when drawn. drawWhileInactive draws the subtree
// although the element itself is inactive; it still takes no input (ray casts skip it)
// and its components get no updates. Children that are inactive themselves stay hidden.
#pragma once

#include <memory>

#include "engine/core/component.hpp"

namespace tv {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool drawWhileInactive = false;

  // alpha clamped to 0..1 (NaN counts as 0)
  float ClampedAlpha() const;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<CanvasGroup>(*this); }
};

}  // namespace tv
