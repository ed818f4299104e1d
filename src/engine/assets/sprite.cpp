/*
 * Makes pictures from shared textures: Whole measures the texture and hands Create the full
 * rectangle, and both give null for a null texture before anything reads it.
 */
#include "engine/assets/sprite.hpp"

namespace tv {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, RectF rect, Vec2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  // Copied before the move on the next line, which leaves texture null.
  s->name = texture->path;
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
  if (!texture) return nullptr;
  RectF rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(std::move(texture), rect, pivot, pixelsPerUnit);
}

}  // namespace tv
