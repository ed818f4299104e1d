/*
 * Bounds the fill fraction; NaN needs its own test because std::clamp returns it unchanged.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

float Image::ClampedFillAmount() const {
  if (std::isnan(fillAmount)) return 0;
  return std::clamp(fillAmount, 0.0f, 1.0f);
}

}  // namespace tv
