/*
 * Scrolls a content element by changing its anchored position. Pointer and wheel input move the
 * content at once, while LateUpdate handles coasting, the spring back to the edge and the velocity
 * measured during a drag. Both paths ask OffsetFor how far a planned move would leave the bounds,
 * then apply the result through MoveContent. The drag state and velocity link them: an active drag
 * holds off the automatic motion, and the velocity it leaves behind drives the coasting after
 * release.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/rect_layout.hpp"

namespace tv {

namespace {

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
float Min(RectF r, int axis) { return axis == 0 ? r.x : r.y; }
float Size(RectF r, int axis) { return axis == 0 ? r.width : r.height; }

// Pull towards the bounds while dragging past them: grows ever more slowly
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result keeps the sign of the input and stays below viewSize in magnitude. With a view of
  // 400, an overshoot of 100 shows as about 48.
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target (the usual game-engine SmoothDamp)
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot
  if ((target - current > 0) == (output > target)) {
    output = target;
    // The output now equals the target, so this leaves the velocity at zero.
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

}  // namespace

RectF ScrollRect::ViewRect() const {
  const Element* view = viewport ? viewport.get() : element();
  return WorldRect(*view);
}

RectF ScrollRect::ContentRect() const { return content ? WorldRect(*content) : RectF{}; }

// The move that brings the content (shifted by delta) back inside the view; content
// smaller than the view is treated as view-sized, around its pivot
Vec2 ScrollRect::OffsetFor(Vec2 delta) const {
  Vec2 offset;
  if (!content || movementType == MovementType::Unrestricted) return offset;
  RectF view = ViewRect();
  RectF bounds = ContentRect();
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    float size = Size(bounds, axis);
    float lo = Min(bounds, axis) + Get(delta, axis);
    float hi = lo + size;
    float viewLo = Min(view, axis);
    float viewHi = viewLo + Size(view, axis);
    float missing = Size(view, axis) - size;
    // Padding makes the range exactly view-sized, so the two edge tests below cannot both pull.
    // Content of 300 in a view of 400 with pivot 1 gets all 100 added at the low end, which holds
    // it against the top.
    if (missing > 0) {
      float pivot = Get(content->rect.pivot, axis);
      lo -= missing * pivot;
      hi += missing * (1 - pivot);
    }
    if (lo > viewLo) {
      Axis(offset, axis) = viewLo - lo;
    } else if (hi < viewHi) {
      Axis(offset, axis) = viewHi - hi;
    }
  }
  return offset;
}

Vec2 ScrollRect::ContentOffsetBeyondBounds() const { return OffsetFor({0, 0}); }

void ScrollRect::MoveContent(Vec2 delta) {
  // Every scripted, dragged or coasting move passes through here, so a locked axis stays put
  // whatever the caller computed.
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  if (content && (delta.x != 0 || delta.y != 0)) content->rect.SetAnchoredPosition(content->rect.AnchoredPosition() + delta);
}

Vec2 ScrollRect::normalizedPosition() const {
  Vec2 result;
  if (!content) return result;
  RectF view = ViewRect();
  RectF bounds = ContentRect();
  for (int axis = 0; axis < 2; ++axis) {
    float range = Size(bounds, axis) - Size(view, axis);
    float shown = Min(view, axis) - Min(bounds, axis);
    // With nothing to scroll there is no range to divide by, so the answer is one of the two ends.
    if (range <= 0) {
      Axis(result, axis) = shown > 0 ? 1.0f : 0.0f;
    } else {
      Axis(result, axis) = shown / range;
    }
  }
  return result;
}

bool ScrollRect::VerticalThumb(float* bottom, float* size) const {
  if (!content || !vertical) return false;
  float view = ViewRect().height;
  float whole = ContentRect().height;
  // The half-unit margin keeps rounding from producing a bar for content that just fits.
  if (!(view > 0) || whole <= view + 0.5f) return false;
  // A thumb never shrinks below a twelfth of the track, so it stays easy to see
  float thumb = std::max(view / whole, 1.0f / 12);
  // Elastic overshoot can push the position outside 0..1; clamping keeps the thumb on its track.
  float position = std::clamp(normalizedPosition().y, 0.0f, 1.0f);
  *size = thumb;
  *bottom = position * (1 - thumb);
  return true;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  if (!content) return;
  RectF view = ViewRect();
  RectF bounds = ContentRect();
  Vec2 delta;
  for (int axis = 0; axis < 2; ++axis) {
    float range = Size(bounds, axis) - Size(view, axis);
    // Position 1 with a view of 400 starting at 0 and content of 1000 puts the content's low edge
    // at -600, so its top meets the view's top at 400.
    float wantedMin = Min(view, axis) - Get(position, axis) * std::max(range, 0.0f);
    Axis(delta, axis) = wantedMin - Min(bounds, axis);
  }
  MoveContent(delta);
  velocity = Vec2{};
}

void ScrollRect::OnBeginDrag(Vec2 screenPosition) {
  if (!content || !isActiveAndEnabled()) return;
  drag_.dragging = true;
  drag_.startPointer = ScreenToCanvas(FindCanvas(*element()), screenPosition);
  drag_.startContent = content->rect.AnchoredPosition();
  drag_.previousContent = drag_.startContent;
}

void ScrollRect::OnDrag(Vec2 screenPosition) {
  if (!drag_.dragging || !content || !isActiveAndEnabled()) return;
  Vec2 pointer = ScreenToCanvas(FindCanvas(*element()), screenPosition);
  // Measured from the start of the drag, not the last event, so the rubber band's reduction does
  // not build up from one event to the next.
  Vec2 position = drag_.startContent + (pointer - drag_.startPointer);
  Vec2 current = content->rect.AnchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  Vec2 offset = OffsetFor(position - current);
  if (movementType == MovementType::Clamped) {
    position = position + offset;
  } else if (movementType == MovementType::Elastic) {
    RectF view = ViewRect();
    // First back to the edge, then out again by the damped amount: the offset points inwards, so
    // subtracting its rubber delta moves outwards.
    position = position + offset;
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
  }
  MoveContent(position - current);
}

void ScrollRect::OnEndDrag(Vec2) { drag_.dragging = false; }

void ScrollRect::OnScroll(Vec2 delta) {
  if (!content || !isActiveAndEnabled()) return;
  // Wheel up shows what lies above: the content moves down. 20 canvas units per step.
  Vec2 move{delta.x, -delta.y};
  // A one-axis view also accepts the stronger movement of the other axis: a delta of (3, 0) on a
  // vertical view becomes (0, -3).
  if (vertical && !horizontal && std::fabs(move.x) > std::fabs(move.y)) move = {0, -move.x};
  if (horizontal && !vertical && std::fabs(move.y) > std::fabs(move.x)) move = {move.y, 0};
  move = move * (20 * scrollSensitivity);
  // Elastic content may overshoot here; LateUpdate springs it back.
  if (movementType == MovementType::Clamped) move = move + OffsetFor(move);
  MoveContent(move);
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = static_cast<float>(engine().clock.unscaledDeltaTime());
  Vec2 offset = OffsetFor({0, 0});
  Vec2 current = content->rect.AnchoredPosition();
  if (!drag_.dragging && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
    Vec2 position = current;
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = Axis(velocity, axis);
      if (movementType == MovementType::Elastic && Get(offset, axis) != 0) {
        float& p = Axis(position, axis);
        p = SmoothDamp(p, p + Get(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
      } else if (inertia) {
        // The rate is the share of speed left after one second, so raising it to dt makes the
        // decay independent of frame rate. At 0.135, a speed of 1000 falls to 135 in a second.
        speed *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (std::fabs(speed) < 1) speed = 0;
        Axis(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The content has not moved yet, so the offset must be asked for the whole planned step.
      Vec2 back = OffsetFor(position - current);
      position = position + back;
      if (back.x != 0) velocity.x = 0;
      if (back.y != 0) velocity.y = 0;
    }
    MoveContent(position - current);
  }
  // Read again because the block above may have moved the content.
  current = content->rect.AnchoredPosition();
  if (drag_.dragging && inertia && dt > 0) {
    Vec2 measured = (current - drag_.previousContent) * (1 / dt);
    // Smooths out jerky pointer input: a 0.02 s frame takes 20% of the new measurement, and frames
    // of 0.1 s or longer take all of it.
    float blend = std::min(dt * 10, 1.0f);
    velocity = velocity + (measured - velocity) * blend;
  }
  if (!horizontal) velocity.x = 0;
  if (!vertical) velocity.y = 0;
  // Stored on every frame that has content, so the next measurement covers one frame of movement.
  drag_.previousContent = current;
}

void ScrollRect::OnDisable() {
  // A drag left open would block inertia and the spring back after enabling again.
  drag_.dragging = false;
  velocity = Vec2{};
}

}  // namespace tv
