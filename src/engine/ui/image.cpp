#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

float Image::ClampedFillAmount() const {
  if (std::isnan(fillAmount)) return 0;
  return std::clamp(fillAmount, 0.0f, 1.0f);
}

std::unique_ptr<Component> Image::Clone() const {
  auto c = std::make_unique<Image>();
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->sprite = sprite;
  c->preserveAspect = preserveAspect;
  c->type = type;
  c->fillMethod = fillMethod;
  c->fillAmount = fillAmount;
  c->fillOrigin = fillOrigin;
  return c;
}

}  // namespace tv
