// Pictures: a rectangle of a texture with a pivot, as images and backgrounds show them.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto tex = loader.LoadTexture("Backgrounds/01_cafe_interior");
//   auto pic = tv::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())},
//                                 {0.5f, 0.0f}, 100);
//
// `rect` is in texture pixels with the origin at the texture's bottom-left corner, y up,
// like every other rectangle in the engine (a back end reading the top-down surface uses
// row texture->height() - rect.yMax()). `pivot` is a fraction of the rectangle.
// Pictures are shared by std::shared_ptr<Sprite>; `texture` is never null for one made
// by Create.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/texture.hpp"
#include "engine/core/math.hpp"

namespace tv {

struct Sprite {
  std::shared_ptr<Texture> texture;
  RectF rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  std::string name;

  // Null when the texture is null
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, RectF rect,
                                        Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
  // The whole texture
  static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture,
                                       Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
};

}  // namespace tv
