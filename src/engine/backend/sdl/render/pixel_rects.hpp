// Whole-pixel rectangle arithmetic shared by the renderer and its text cache. An empty
// rectangle (w or h <= 0) is the identity of Union and lies inside everything.
#pragma once

#include <SDL.h>

#include <algorithm>

namespace tv {

inline bool RectContains(const SDL_Rect& outer, const SDL_Rect& inner) {
  if (inner.w <= 0 || inner.h <= 0) return true;
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

inline SDL_Rect RectUnion(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace tv
