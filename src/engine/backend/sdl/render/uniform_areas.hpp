// Where the software renderer's picture is known to be one colour while a frame is
// drawn, so a translucent fill landing there is drawn as the opaque colour it blends to.
//
// SDL's software renderer blends a translucent rectangle pixel by pixel (a read, three
// divisions and a write each); a dimmed full screen with a panel over it costs a first
// frame about 4 ms. Over one known colour every pixel blends alike, so the fill becomes
// a plain opaque fill of the blended colour: the same pixels at the speed of a memset.
//
//   UniformAreas areas(blends);
//   areas.Begin(format, screen, clearColour);         // the clear
//   if (auto flat = areas.Fill(rect, colour, false))  // a translucent fill over rect
//     ... draw *flat with SDL_BLENDMODE_NONE over the same rectangle
//   areas.Cover(bounds);                              // a picture or text drawn there
//
// The blended colour is SDL's own arithmetic (BlendOver); a colour is only folded where
// KnownBlends has found SDL's software blend of it to be exactly that (software_blend.hpp).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/backend/sdl/render/software_blend.hpp"

namespace tv {

class UniformAreas {
 public:
  explicit UniformAreas(KnownBlends& blends) : blends_(blends) {}

  // A new frame on pixels of format: rect was cleared to colour (opaque)
  void Begin(Uint32 format, const SDL_Rect& rect, SDL_Color colour);
  // A fill of rect (the pixels it touches, after clipping) with colour, translucent
  // unless opaque. For a translucent fill over one known colour: the opaque colour to
  // draw instead; otherwise nothing (draw it as it is). Either way the areas follow.
  std::optional<SDL_Color> Fill(const SDL_Rect& rect, SDL_Color colour, bool opaque);
  // Something else drawn over rect (a superset of the pixels it touches)
  void Cover(const SDL_Rect& rect);

 private:
  struct Area {
    SDL_Rect rect;
    SDL_Color colour;
    bool known;  // false: drawn over with anything
  };
  // The colour of every pixel of rect, when one area above all others holds it whole
  std::optional<SDL_Color> ColourUnder(const SDL_Rect& rect) const;
  void Push(const Area& area);

  KnownBlends& blends_;
  Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
  std::vector<Area> areas_;  // bottom to top
};

}  // namespace tv
