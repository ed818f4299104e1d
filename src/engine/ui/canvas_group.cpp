/*
 * Limits alpha by comparisons alone; NaN fails the first one and gives 0.
 */
#include "engine/ui/canvas_group.hpp"

namespace tv {

float CanvasGroup::ClampedAlpha() const {
  if (!(alpha > 0)) return 0;
  return alpha < 1 ? alpha : 1;
}

}  // namespace tv
