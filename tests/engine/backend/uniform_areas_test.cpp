#include "engine/backend/sdl/render/uniform_areas.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

// One frame drawn twice on a software renderer: every translucent fill blended by SDL,
// and with the fills UniformAreas folds drawn opaque instead. The pixels are the same;
// the folds are those over one known colour only.
TEST(UniformAreas, FoldedFillsGiveSdlsPixels) {
  struct Step {
    enum { Fill, Opaque, Picture } kind;
    SDL_Rect rect;
    SDL_Color colour;
    bool folds;
  };
  const Step steps[] = {
      {Step::Fill, {0, 0, 64, 48}, {0, 0, 0, 219}, true},           // a dim over the clear
      {Step::Fill, {8, 6, 48, 36}, {20, 23, 31, 250}, true},        // a panel over the dim
      {Step::Picture, {12, 10, 10, 10}, {240, 200, 10, 255}, false},  // something drawn on the panel
      {Step::Fill, {10, 8, 20, 20}, {255, 255, 255, 97}, false},    // overlaps the picture
      {Step::Fill, {40, 30, 10, 8}, {255, 255, 255, 97}, true},     // beside it, on the panel
      {Step::Fill, {50, 2, 20, 10}, {90, 10, 10, 128}, false},      // partly off the panel
      {Step::Opaque, {30, 40, 20, 8}, {5, 6, 7, 255}, false},
      {Step::Fill, {32, 41, 8, 4}, {200, 0, 0, 60}, true},          // over the opaque fill
  };
  auto draw = [&](bool fold, std::vector<bool>* folded) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(r, 30, 60, 90, 255);
    SDL_RenderClear(r);
    KnownBlends blends;
    UniformAreas areas(blends);
    areas.Begin(SDL_PIXELFORMAT_ARGB8888, {0, 0, 64, 48}, {30, 60, 90, 255});
    for (const Step& s : steps) {
      SDL_Color c = s.colour;
      bool blend = s.kind == Step::Fill;
      if (s.kind == Step::Picture) {
        // a picture stands for anything not one colour: a checker pattern
        for (int y = 0; y < s.rect.h; ++y) {
          for (int x = 0; x < s.rect.w; ++x) {
            SDL_SetRenderDrawColor(r, (x + y) % 2 ? 240 : 10, 200, 10, 255);
            SDL_RenderDrawPoint(r, s.rect.x + x, s.rect.y + y);
          }
        }
        if (fold) areas.Cover(s.rect);
        continue;
      }
      if (fold) {
        auto flat = areas.Fill(s.rect, c, !blend);
        folded->push_back(flat.has_value());
        if (flat) {
          c = *flat;
          blend = false;
        }
      }
      SDL_SetRenderDrawBlendMode(r, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(r, &s.rect);
    }
    SDL_RenderFlush(r);
    auto* p = static_cast<const Uint32*>(surface->pixels);
    std::vector<Uint32> pixels(p, p + 64 * 48);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return pixels;
  };
  std::vector<bool> folded;
  EXPECT_EQ(draw(true, &folded), draw(false, nullptr));
  std::vector<bool> expected;
  for (const Step& s : steps) {
    if (s.kind != Step::Picture) expected.push_back(s.folds);
  }
  EXPECT_EQ(folded, expected);
}

// Beyond its capacity the record forgets what lies below rather than give a stale colour
TEST(UniformAreas, ManyCoversForgetRatherThanMislead) {
  KnownBlends blends;
  UniformAreas areas(blends);
  areas.Begin(SDL_PIXELFORMAT_ARGB8888, {0, 0, 100, 100}, {0, 0, 0, 255});
  for (int i = 0; i < 1000; ++i) areas.Cover({i % 100, 0, 1, 1});
  EXPECT_FALSE(areas.Fill({0, 0, 100, 100}, {0, 0, 0, 128}, false).has_value());
  EXPECT_FALSE(areas.Fill({0, 0, 10, 10}, {0, 0, 0, 128}, false).has_value());
}

}  // namespace
}  // namespace tv
