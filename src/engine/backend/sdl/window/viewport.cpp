/*
 * Converts between window points, output pixels and engine screen pixels through one placed
 * rectangle. Fit works that rectangle out; the conversions scale and shift by it and flip y, since
 * the engine's screen counts up from the bottom.
 */
#include "engine/backend/sdl/window/viewport.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

Viewport Viewport::Fit(Vec2 screen, Vec2 output, Vec2 window) {
  Viewport vp{screen, output, window, {0, 0, output.x, output.y}};
  // Written as !(x > 0) so that NaN is refused along with zero and negative sizes; the image then
  // covers the whole output.
  if (!(screen.x > 0) || !(screen.y > 0) || !(output.x > 0) || !(output.y > 0)) return vp;
  // The smaller ratio fits both axes: a 2400x1080 screen in a 1280x720 output gives min(0.533,
  // 0.667), so 1280x576 placed at y = 72.
  float scale = std::min(output.x / screen.x, output.y / screen.y);
  float w = std::round(screen.x * scale), h = std::round(screen.y * scale);
  vp.placed = {std::floor((output.x - w) / 2), std::floor((output.y - h) / 2), w, h};
  return vp;
}

SDL_Rect Viewport::OutputRect() const {
  return {static_cast<int>(placed.x), static_cast<int>(placed.y), static_cast<int>(placed.width),
          static_cast<int>(placed.height)};
}

Vec2 Viewport::WindowToScreen(float x, float y) const {
  float sx = window.x > 0 ? output.x / window.x : 1;
  float sy = window.y > 0 ? output.y / window.y : 1;
  float ox = x * sx - placed.x, oy = y * sy - placed.y;
  float kx = placed.width > 0 ? screen.x / placed.width : 1;
  float ky = placed.height > 0 ? screen.y / placed.height : 1;
  return {ox * kx, screen.y - oy * ky};
}

SDL_Rect Viewport::ScreenToWindow(RectF r) const {
  float kx = screen.x > 0 ? placed.width / screen.x : 1;
  float ky = screen.y > 0 ? placed.height / screen.y : 1;
  float wx = output.x > 0 ? window.x / output.x : 1;
  float wy = output.y > 0 ? window.y / output.y : 1;
  float left = (placed.x + r.x * kx) * wx;
  float top = (placed.y + (screen.y - r.yMax()) * ky) * wy;
  return {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
          static_cast<int>(std::lround(r.width * kx * wx)), static_cast<int>(std::lround(r.height * ky * wy))};
}

}  // namespace tv
