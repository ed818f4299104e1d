/*
 * Checks how textures store, read and write pixels and how sprites describe a rectangle of one.
 * Colours go in as floats but are kept in 8 bits per channel, so comparisons allow for rounding
 * where a value has no exact byte. Unusable sizes and missing inputs give null.
 */
#include "engine/assets/texture.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/assets/sprite.hpp"

namespace {

TEST(Texture, SolidFillsEveryPixel) {
  auto t = tv::Texture::Solid(3, 2, {1, 0.5f, 0, 0.25f});
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      tv::Color c = t->GetPixel(x, y);
      EXPECT_FLOAT_EQ(c.r, 1);
      // 0.5 * 255 is 127.5, so the stored byte is 127 or 128 and reads back as about 0.498 or
      // 0.502.
      EXPECT_NEAR(c.g, 0.5f, 1.0f / 255);
      EXPECT_FLOAT_EQ(c.b, 0);
      EXPECT_NEAR(c.a, 0.25f, 1.0f / 255);
    }
  }
  EXPECT_EQ(tv::Texture::Solid(0, 2, tv::Color::White()), nullptr);
  EXPECT_EQ(tv::Texture::Solid(2, -1, tv::Color::White()), nullptr);
}

TEST(Texture, PixelsOutsideAreClearAndWritesBumpTheVersion) {
  auto t = tv::Texture::Solid(2, 2, tv::Color::White());
  EXPECT_EQ(t->GetPixel(-1, 0), tv::Color::Clear());
  EXPECT_EQ(t->GetPixel(2, 0), tv::Color::Clear());
  EXPECT_EQ(t->GetPixel(0, 2), tv::Color::Clear());
  std::uint64_t v = t->version;
  t->SetPixel(1, 0, tv::Color::Black());
  EXPECT_EQ(t->GetPixel(1, 0), tv::Color::Black());
  EXPECT_EQ(t->GetPixel(0, 0), tv::Color::White());
  EXPECT_GT(t->version, v);
  v = t->version;
  // A write outside the picture changes no pixel, so it must leave version as it was.
  t->SetPixel(5, 5, tv::Color::Black());
  EXPECT_EQ(t->version, v);
}

TEST(Texture, FromSurfaceConvertsToTheRenderersFormat) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 128));
  auto t = tv::Texture::FromSurface(s, "x");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->surface()->format->format, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_EQ(t->path, "x");
  tv::Color c = t->GetPixel(0, 0);
  EXPECT_EQ(c.r, 0);
  EXPECT_EQ(c.b, 1);
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(tv::Texture::FromSurface(nullptr, "y"), nullptr);
}

TEST(Sprite, CreateAndWhole) {
  auto t = tv::Texture::Solid(40, 20, tv::Color::White());
  // Covers x 10 to 30 and y 0 to 10 of the 40x20 texture.
  auto part = tv::Sprite::Create(t, {10, 0, 20, 10}, {0.5f, 0}, 50);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->rect, (tv::RectF{10, 0, 20, 10}));
  EXPECT_EQ(part->pivot, (tv::Vec2{0.5f, 0}));
  EXPECT_EQ(part->pixelsPerUnit, 50);
  auto whole = tv::Sprite::Whole(t);
  EXPECT_EQ(whole->rect, (tv::RectF{0, 0, 40, 20}));
  EXPECT_EQ(whole->pivot, (tv::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(tv::Sprite::Create(nullptr, {}), nullptr);
}

}  // namespace
