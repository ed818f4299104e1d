// Rectangle maths of the UI layer: where an element's rectangle lies given its parent.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::RectF r = tv::ComputeRect(el->rect, parentRect);  // pure, canvas units
//   tv::RectF w = tv::WorldRect(*el);    // canvas units, through the parent chain
//   tv::RectF s = tv::ScreenRect(*el);   // pixels, bottom-left origin, y up
//
// The topmost element carrying a Canvas (the element itself included) is the root of
// the chain; its rectangle is Canvas::CanvasRect(). A canvas nested under another is laid
// out like any element. Elements under no canvas are laid out in screen pixels (the
// parent of a root is the whole screen, scale 1).
#pragma once

#include "engine/core/element.hpp"
#include "engine/core/math.hpp"
#include "engine/core/rect_transform.hpp"

namespace tv {

class Canvas;

// Anchors place the corners in the parent rectangle, offsets move them from there
RectF ComputeRect(const RectTransform& rt, RectF parentRect);
// The root canvas at or above the element (topmost element with a Canvas), or null
Canvas* FindCanvas(const Element& element);
// Canvas units
RectF WorldRect(const Element& element);
// Screen pixels
RectF ScreenRect(const Element& element);
// Pixels per canvas unit of the element's canvas (1 without a canvas)
float ScaleFactorOf(const Element& element);
// Screen pixels <-> canvas units of a canvas (null canvas: scale 1)
Vec2 ScreenToCanvas(const Canvas* canvas, Vec2 screenPoint);
Vec2 CanvasToScreen(const Canvas* canvas, Vec2 canvasPoint);

}  // namespace tv
