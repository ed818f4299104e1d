// Ray casts of a screen point against every canvas (EventSystem::RaycastAll)
#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_layout.hpp"

namespace tv {

namespace {

bool Clips(const Element& e) {
  if (auto* m = e.GetComponent<Mask>(); m && m->enabled()) return true;
  if (auto* m = e.GetComponent<RectMask2D>(); m && m->enabled()) return true;
  return false;
}

RectF Intersect(RectF a, RectF b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct Caster {
  Vec2 point;  // canvas units
  Canvas* canvas;
  std::vector<RaycastHit>& out;  // in drawing order (back to front)

  // rect: the element's rectangle; clip: the intersection of enclosing masks
  void Visit(Element& e, RectF rect, bool clipped, RectF clip) {
    if (!e.activeSelf() || e.destroyed()) return;
    bool inside = rect.Contains(point) && (!clipped || clip.Contains(point));
    if (inside) {
      for (const auto& c : e.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->enabled() && g->raycastTarget) {
          out.push_back({&e, g, canvas});
          break;  // one hit per element
        }
      }
    }
    if (Clips(e)) {
      clip = clipped ? Intersect(clip, rect) : rect;
      clipped = true;
      // Nothing below a mask can be hit outside it
      if (!clip.Contains(point)) return;
    }
    for (Element* child : e.children()) Visit(*child, ComputeRect(child->rect, rect), clipped, clip);
  }
};

}  // namespace

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<RaycastHit> hits;
  if (!element()) return hits;
  const Engine& eng = engine();
  // Root canvases of the loaded scenes, in element order
  std::vector<Canvas*> canvases;
  for (Element* e : eng.allElements()) {
    if (e->destroyed() || !e->scene() || !e->scene()->loaded || !e->activeInHierarchy()) continue;
    auto* canvas = e->GetComponent<Canvas>();
    if (!canvas || !canvas->enabled() || FindCanvas(*e) != canvas) continue;
    if (auto* rc = e->GetComponent<GraphicRaycaster>(); rc && !rc->enabled()) continue;
    canvases.push_back(canvas);
  }
  // Front to back: higher sorting order first, then the later canvas (drawn later)
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    std::vector<RaycastHit> drawn;
    Caster caster{ScreenToCanvas(canvas, screenPoint), canvas, drawn};
    caster.Visit(*canvas->element(), canvas->CanvasRect(), false, {});
    hits.insert(hits.end(), drawn.rbegin(), drawn.rend());
  }
  return hits;
}

Element* EventSystem::TopAt(Vec2 screenPoint) const {
  std::vector<RaycastHit> hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front().element;
}

}  // namespace tv
