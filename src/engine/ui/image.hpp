// Image: a coloured rectangle, optionally showing a picture, simple or filled.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto* img = el->AddComponent<tv::Image>();
//   img->sprite = resources.LoadSprite("Backgrounds/01_cafe_interior");
//   img->type = tv::Image::ImageType::Filled; img->fillAmount = 0.4f;
//
// Without a sprite the image is a flat rectangle of its colour. The colour tints the
// picture. fillAmount is kept within 0..1 by the drawing code, not by assignment.
#pragma once

#include <memory>

#include "engine/assets/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace tv {

class Image : public Graphic {
 public:
  enum class ImageType { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // 0..1
  int fillOrigin = 0;    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top

  // fillAmount clamped to 0..1 (NaN counts as 0)
  float ClampedFillAmount() const;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
};

}  // namespace tv
