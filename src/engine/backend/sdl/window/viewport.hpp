// Where the engine's screen lies in the window: the whole drawable area, or, when a
// simulated device has a fixed resolution, a letterboxed rectangle of the same aspect.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::Viewport vp = tv::Viewport::Fit({2400, 1080}, {1280, 720}, {1280, 720});
//   tv::Vec2 p = vp.WindowToScreen(mouseX, mouseY);   // pixels from the bottom-left
//   SDL_Rect dest = vp.OutputRect();                  // where the image is copied
//
// Pure arithmetic. Window coordinates are SDL window points (top-left, y down); the
// output is the renderer's drawable in pixels (larger on high-density displays).
#pragma once

#include <SDL2/SDL_rect.h>

#include "engine/core/math.hpp"

namespace tv {

struct Viewport {
  Vec2 screen;  // engine screen in pixels
  Vec2 output;  // drawable in pixels
  Vec2 window;  // window in points
  RectF placed;  // the screen's image in output pixels, top-left origin

  // The screen scaled to fit the output, centred (bars where aspects differ)
  static Viewport Fit(Vec2 screen, Vec2 output, Vec2 window);
  // The screen is the output itself
  static Viewport Direct(Vec2 output, Vec2 window) { return Fit(output, output, window); }

  bool direct() const { return placed.x == 0 && placed.y == 0 && placed.width == output.x && placed.height == output.y &&
                               screen == output; }
  SDL_Rect OutputRect() const;
  // Window point to engine screen pixels (bottom-left origin, y up); points in the bars
  // map outside the screen
  Vec2 WindowToScreen(float x, float y) const;
  // Normalised 0..1 window position (touch events) to engine screen pixels
  Vec2 NormalizedToScreen(float nx, float ny) const { return WindowToScreen(nx * window.x, ny * window.y); }
  // Engine screen rectangle (bottom-left origin) to window points (top-left), for the IME
  SDL_Rect ScreenToWindow(RectF r) const;
};

}  // namespace tv
