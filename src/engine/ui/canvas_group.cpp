#include "engine/ui/canvas_group.hpp"

namespace tv {

float CanvasGroup::ClampedAlpha() const {
  if (!(alpha > 0)) return 0;
  return alpha < 1 ? alpha : 1;
}

std::unique_ptr<Component> CanvasGroup::Clone() const {
  auto c = std::make_unique<CanvasGroup>();
  c->alpha = alpha;
  c->drawWhileInactive = drawWhileInactive;
  return c;
}

}  // namespace tv
