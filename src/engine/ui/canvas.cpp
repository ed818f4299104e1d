/*
 * Works out how many screen pixels make one canvas unit and, from that, the canvas size. Neither
 * is cached, so a resized screen counts from the next call. Without an element no engine is asked,
 * and fixed fallbacks are returned.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"

namespace tv {

float Canvas::ComputeScaleFactor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight) {
  // Written as !(x > 0) so that NaN, like zero and negative sizes, gives 1.
  if (!(screenSize.x > 0) || !(screenSize.y > 0) || !(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
    return 1;
  }
  float match = std::isnan(matchWidthOrHeight) ? 0 : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending in log space makes a screen twice as wide and half as high come out at 1
  float logWidth = std::log2(screenSize.x / referenceResolution.x);
  float logHeight = std::log2(screenSize.y / referenceResolution.y);
  // For 3840x1080 against 1920x1080 at match 0.5 the logs are 1 and 0, giving 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
  if (!element()) return 1;
  const Screen& screen = engine().screen;
  return ComputeScaleFactor({static_cast<float>(screen.width), static_cast<float>(screen.height)},
                            referenceResolution, matchWidthOrHeight);
}

RectF Canvas::CanvasRect() const {
  if (!element()) return {0, 0, referenceResolution.x, referenceResolution.y};
  const Screen& screen = engine().screen;
  float scale = scaleFactor();
  return {0, 0, static_cast<float>(std::max(screen.width, 0)) / scale,
          static_cast<float>(std::max(screen.height, 0)) / scale};
}

}  // namespace tv
