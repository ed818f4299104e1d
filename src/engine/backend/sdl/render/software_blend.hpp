// SDL's software blend of a solid colour (SDL_BLENDMODE_BLEND), done here where SDL is slow.
//
// SDL's software renderer blends a translucent rectangle at about 2.5 ns a pixel (three
// divisions each). BlendFillPixels gives the same pixels about three times as fast: two
// channels a 32-bit lane, four pixels a vector, and an exact division by 255. Both it
// and BlendOver (one pixel) are SDL's arithmetic as SDL 2 has it; KnownBlends checks that
// against the SDL at hand, once per colour and pixel format, before either is relied on.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_map>

namespace tv {

// colour blended over one pixel of under: each channel becomes c * a / 255 +
// u * (255 - a) / 255 and alpha a + u.a * (255 - a) / 255, divisions rounding down
SDL_Color BlendOver(SDL_Color under, SDL_Color colour);

// The blend of colour over rect of 32-bit pixels (RGB888, whose top byte becomes 0 as
// SDL writes it, or ARGB8888 when withAlpha)
void BlendFillPixels(std::uint32_t* pixels, int pitchBytes, const SDL_Rect& rect, SDL_Color colour, bool withAlpha);

// Whether SDL's software renderer blends colour over pixels of format as BlendOver does
// (a 256-pixel probe where every channel takes every value)
bool SoftwareBlendMatches(Uint32 format, SDL_Color colour);

// The renderer draws at its target's origin, unscaled (no viewport or scale of its own):
// a fill's rectangle is the target's pixels
bool DrawsUnscaled(SDL_Renderer* renderer);

// SoftwareBlendMatches, remembered
class KnownBlends {
 public:
  bool Matches(Uint32 format, SDL_Color colour);

 private:
  std::unordered_map<std::uint64_t, bool> matches_;  // format and colour
};

// Blended fills written straight into the pixels the software renderer draws into: a
// window's framebuffer, or the surface a renderer was made on. Only where the renderer is
// proved to draw there (it reads back a pixel written here, checked again whenever the
// surface changes), with no render target, viewport or scale, on RGB888 or ARGB8888.
class FramebufferBlend {
 public:
  FramebufferBlend(SDL_Renderer* renderer, KnownBlends& blends, SDL_Surface* surface = nullptr);

  // A blended fill of rect (whole pixels) inside clip (none when its width is 0); false
  // when SDL is to draw it
  bool Fill(const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color colour);

 private:
  SDL_Surface* Target();
  bool DrawsInto(SDL_Surface* surface);

  SDL_Renderer* renderer_;
  KnownBlends& blends_;
  SDL_Surface* given_;
  SDL_Window* window_ = nullptr;
  bool software_ = false;
  SDL_Surface* checked_ = nullptr;  // the surface last proved, at its size then
  int checkedW_ = 0, checkedH_ = 0;
  bool direct_ = false;
};

}  // namespace tv
