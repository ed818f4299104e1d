/*
 * Measures a label by building the TextKey that drawing would use, switching off what would
 * distort the measurement and dividing the pixel result of LayOutTextKey by the scale. Nothing is
 * cached here, so a call that passes the early return does a full layout.
 */
#include "engine/backend/sdl/fonts/font_text_metrics.hpp"

#include <cmath>

#include "engine/backend/sdl/fonts/font_library.hpp"
#include "engine/backend/sdl/fonts/text_cache.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"

namespace tv {

namespace {

float ScaleOf(const Text& label) {
  float scale = label.element() ? ScaleFactorOf(*label.element()) : 1;
  return scale > 0 ? scale : 1;
}

}  // namespace

float FontTextMetrics::PreferredHeight(const Text& label, float width) {
  if (label.text.empty() || !(width > 0)) return 0;
  float scale = ScaleOf(label);
  int pixels = static_cast<int>(std::lround(width * scale));
  TextKey key = TextKeyOf(label, fonts_.ChainFor(label.font.get()), pixels, 0, scale, fonts_.resolver().textLanguage());
  // The key's height is 0, so truncation must be off for the whole text to count.
  key.truncate = false;
  return LayOutTextKey(fonts_, key).contentHeight / scale;
}

float FontTextMetrics::LineWidth(const Text& label, const std::string& text) {
  if (text.empty()) return 0;
  float scale = ScaleOf(label);
  TextKey key = TextKeyOf(label, fonts_.ChainFor(label.font.get()), 0, 0, scale, fonts_.resolver().textLanguage());
  key.text = text;
  // Likewise the key's width of 0 must not break the line.
  key.wrap = false;
  key.truncate = false;
  return LayOutTextKey(fonts_, key).contentWidth / scale;
}

}  // namespace tv
