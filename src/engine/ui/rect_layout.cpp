/*
 * Turns anchors and offsets into rectangles and converts between canvas units and screen pixels.
 * World rectangles come from a recursion up the parent chain that ends at the root canvas or the
 * screen, then unwinds through ComputeRect. Nothing is cached, so each call reflects the current
 * transforms and costs a walk up the tree.
 */
#include "engine/ui/rect_layout.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"

namespace tv {

RectF ComputeRect(const RectTransform& rt, RectF parent) {
  // For a parent at x 10 and 200 wide, both anchors at 0.5 and offsets -30 and 30 give x0 = 80 and
  // x1 = 140, so the width is 60.
  float x0 = parent.x + parent.width * rt.anchorMin.x + rt.offsetMin.x;
  float y0 = parent.y + parent.height * rt.anchorMin.y + rt.offsetMin.y;
  float x1 = parent.x + parent.width * rt.anchorMax.x + rt.offsetMax.x;
  float y1 = parent.y + parent.height * rt.anchorMax.y + rt.offsetMax.y;
  return {x0, y0, x1 - x0, y1 - y0};
}

Canvas* FindCanvas(const Element& element) {
  Canvas* found = nullptr;
  for (const Element* e = &element; e; e = e->parent()) {
    // No early exit: a later match sits higher up and replaces the nested one.
    if (Canvas* c = e->GetComponent<Canvas>()) found = c;
  }
  return found;
}

namespace {

RectF ScreenRectOfEngine(const Engine& engine) {
  return {0, 0, static_cast<float>(engine.screen.width), static_cast<float>(engine.screen.height)};
}

// Walks up once: the root canvas (if any) gives the base rectangle
RectF WorldRectWith(const Element& element, const Canvas* root) {
  // The root canvas supplies its own rectangle, so its RectTransform is not applied.
  if (root && root->element() == &element) return root->CanvasRect();
  RectF parentRect = element.parent() ? WorldRectWith(*element.parent(), root) : ScreenRectOfEngine(element.engine());
  return ComputeRect(element.rect, parentRect);
}

}  // namespace

RectF WorldRect(const Element& element) { return WorldRectWith(element, FindCanvas(element)); }

float ScaleFactorOf(const Element& element) {
  const Canvas* canvas = FindCanvas(element);
  return canvas ? canvas->scaleFactor() : 1;
}

RectF ScreenRect(const Element& element) {
  const Canvas* canvas = FindCanvas(element);
  RectF r = WorldRectWith(element, canvas);
  float s = canvas ? canvas->scaleFactor() : 1;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vec2 ScreenToCanvas(const Canvas* canvas, Vec2 p) {
  float s = canvas ? canvas->scaleFactor() : 1;
  return {p.x / s, p.y / s};
}

Vec2 CanvasToScreen(const Canvas* canvas, Vec2 p) {
  float s = canvas ? canvas->scaleFactor() : 1;
  return {p.x * s, p.y * s};
}

}  // namespace tv
