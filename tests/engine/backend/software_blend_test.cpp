#include "engine/backend/sdl/render/software_blend.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tv {
namespace {

const SDL_Color Colours[] = {{0, 0, 0, 219}, {20, 23, 31, 250}, {255, 255, 255, 97}, {1, 254, 128, 1},
                             {200, 100, 50, 0}, {9, 99, 199, 255}, {5, 8, 18, 153}, {255, 0, 255, 128}};

// SDL's software blend and BlendOver agree on every channel value, in both 32-bit
// formats the software renderer draws into, for colours from clear to opaque
TEST(SoftwareBlend, BlendOverIsSdlsSoftwareBlend) {
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (SDL_Color c : Colours) {
      EXPECT_TRUE(SoftwareBlendMatches(format, c))
          << SDL_GetPixelFormatName(format) << " rgba " << int(c.r) << ' ' << int(c.g) << ' ' << int(c.b) << ' '
          << int(c.a);
    }
  }
  // Where channels lose bits the arithmetic is not SDL's: nothing relies on it there
  EXPECT_FALSE(SoftwareBlendMatches(SDL_PIXELFORMAT_RGB565, SDL_Color{20, 23, 31, 250}));
}

// A surface of varied pixels (every channel value occurs) and its copy
struct TwoSurfaces {
  explicit TwoSurfaces(Uint32 format, int w = 67, int h = 23) {
    sdl = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    ours = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        unsigned i = static_cast<unsigned>(y * w + x) * 2654435761u;
        Uint32 p = SDL_MapRGBA(sdl->format, Uint8(i >> 24), Uint8(i >> 16), Uint8(i >> 8), Uint8(i));
        Pixel(sdl, x, y) = Pixel(ours, x, y) = p;
      }
    }
    renderer = SDL_CreateSoftwareRenderer(sdl);
  }
  ~TwoSurfaces() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(ours);
  }
  static Uint32& Pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
  }
  // SDL's blended fill of rect inside clip (none when its width is 0)
  void SdlFill(const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color c) {
    SDL_RenderSetClipRect(renderer, clip.w > 0 ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer, &rect);
    SDL_RenderFlush(renderer);
  }
  bool Same() const { return std::memcmp(sdl->pixels, ours->pixels, static_cast<std::size_t>(sdl->pitch * sdl->h)) == 0; }
  SDL_Surface* sdl;
  SDL_Surface* ours;
  SDL_Renderer* renderer;
};

// The vector loop gives SDL's pixels, rows of any width (its tail included) at any offset
TEST(SoftwareBlend, FillPixelsIsSdlsBlendedFill) {
  const SDL_Rect rects[] = {{0, 0, 67, 23}, {3, 2, 61, 19}, {10, 5, 1, 1}, {60, 20, 7, 3}};
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (SDL_Color c : Colours) {
      for (const SDL_Rect& rect : rects) {
        TwoSurfaces s(format);
        s.SdlFill(rect, {0, 0, 0, 0}, c);
        BlendFillPixels(static_cast<std::uint32_t*>(s.ours->pixels), s.ours->pitch, rect, c,
                        format == SDL_PIXELFORMAT_ARGB8888);
        EXPECT_TRUE(s.Same()) << SDL_GetPixelFormatName(format) << " alpha " << int(c.a) << " at " << rect.x << ','
                              << rect.y << ' ' << rect.w << 'x' << rect.h;
      }
    }
  }
}

// Straight into the renderer's surface: SDL's pixels, clipped to the clip and the surface,
// in order with what SDL had queued before; SDL's to draw once a render target is set
TEST(SoftwareBlend, FramebufferBlendDrawsWhatSdlWould) {
  TwoSurfaces s(SDL_PIXELFORMAT_RGB888);
  KnownBlends blends;
  SDL_Renderer* mine = SDL_CreateSoftwareRenderer(s.ours);
  FramebufferBlend fill(mine, blends, s.ours);
  struct Step {
    SDL_Rect rect, clip;
    SDL_Color colour;
  };
  const Step steps[] = {{{-5, -5, 100, 100}, {0, 0, 0, 0}, {0, 0, 0, 219}},
                        {{8, 4, 40, 12}, {10, 6, 20, 30}, {255, 255, 255, 97}},
                        {{50, 10, 30, 30}, {0, 0, 0, 0}, {5, 8, 18, 153}}};
  for (const Step& step : steps) {
    // an opaque point SDL queues first must land before the blend over it
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, 200, 10, 10, 255);
    SDL_RenderDrawPoint(s.renderer, 12, 8);
    SDL_SetRenderDrawBlendMode(mine, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mine, 200, 10, 10, 255);
    SDL_RenderDrawPoint(mine, 12, 8);
    s.SdlFill(step.rect, step.clip, step.colour);
    ASSERT_TRUE(fill.Fill(step.rect, step.clip, step.colour));
  }
  SDL_RenderFlush(mine);
  EXPECT_TRUE(s.Same());

  SDL_Texture* target = SDL_CreateTexture(mine, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
  ASSERT_NE(target, nullptr);
  SDL_SetRenderTarget(mine, target);
  EXPECT_FALSE(fill.Fill({0, 0, 4, 4}, {0, 0, 0, 0}, {0, 0, 0, 128}));
  SDL_SetRenderTarget(mine, nullptr);
  SDL_DestroyTexture(target);
  SDL_DestroyRenderer(mine);
}

// A surface the renderer does not draw into is never written
TEST(SoftwareBlend, FramebufferBlendRefusesASurfaceItsRendererDoesNotDraw) {
  TwoSurfaces s(SDL_PIXELFORMAT_ARGB8888);
  KnownBlends blends;
  FramebufferBlend fill(s.renderer, blends, s.ours);  // s.renderer draws into s.sdl
  EXPECT_FALSE(fill.Fill({0, 0, 10, 10}, {0, 0, 0, 0}, {0, 0, 0, 128}));
  EXPECT_TRUE(s.Same());
}

}  // namespace
}  // namespace tv
