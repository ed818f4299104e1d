// Scroll view: moves its content element inside its viewport by dragging.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto* scroll = el->AddComponent<tv::ScrollRect>();
//   scroll->viewport = viewportEl; scroll->content = contentEl;
//   scroll->horizontal = false; scroll->movementType = tv::ScrollRect::MovementType::Clamped;
//
// The EventSystem calls OnBeginDrag/OnDrag/OnEndDrag with screen positions; LateUpdate
// applies inertia and the movement type. The content moves through its anchored
// position. normalizedPosition is 0..1 per axis (0 = left/bottom edge shown); without a
// viewport the scroll view's own element is the viewport. While the content is taller
// than the viewport the back end draws a thin vertical scroll bar at the viewport's
// right edge (VerticalThumb; a transparent scrollbarColor hides it).
#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/not_copied.hpp"

namespace tv {

class Element;

class ScrollRect : public Component {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  // Settings
  Handle<Element> content;
  Handle<Element> viewport;  // none: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  Color scrollbarColor{1, 1, 1, 0.38f};

  // State (a copy starts at rest)
  NotCopied<Vec2> velocity;  // canvas units per second
  bool dragging() const { return drag_.dragging; }
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  // How far the content lies beyond the allowed range (canvas units; zero when inside)
  Vec2 ContentOffsetBeyondBounds() const;
  // The vertical bar's thumb as fractions of the viewport's height, from its bottom;
  // false when there is no bar (not vertical, or the content fits)
  bool VerticalThumb(float* bottom, float* size) const;

  // Pointer (screen pixels)
  void OnBeginDrag(Vec2 screenPosition);
  void OnDrag(Vec2 screenPosition);
  void OnEndDrag(Vec2 screenPosition);
  // Wheel or two-finger scroll, in wheel steps
  void OnScroll(Vec2 delta);
  void StopMovement() { velocity = Vec2{}; }

  void LateUpdate() override;
  void OnDisable() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ScrollRect>(*this); }

 private:
  RectF ViewRect() const;
  RectF ContentRect() const;
  Vec2 OffsetFor(Vec2 delta) const;
  void MoveContent(Vec2 delta);
  struct Drag {
    bool dragging = false;
    Vec2 startPointer;
    Vec2 startContent;
    Vec2 previousContent;
  };
  NotCopied<Drag> drag_;
};

}  // namespace tv
