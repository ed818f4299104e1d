/*
 * Copies masks into new components; showMaskGraphic is the one setting declared here to carry
 * over.
 */
#include "engine/ui/mask.hpp"

namespace tv {

std::unique_ptr<Component> Mask::Clone() const {
  auto c = std::make_unique<Mask>();
  c->showMaskGraphic = showMaskGraphic;
  return c;
}

std::unique_ptr<Component> RectMask2D::Clone() const { return std::make_unique<RectMask2D>(); }

}  // namespace tv
