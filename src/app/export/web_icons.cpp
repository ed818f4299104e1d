/*
 * Draws one square icon and returns it as PNG bytes in memory, using SDL surfaces. MakeIconPng
 * fills an RGBA canvas either with a plain drawn mark, when the picture path is empty, or with the
 * loaded picture scaled to fit and centred, then hands the canvas to SavePng. The surfaces free
 * themselves on each early return. On failure the reason goes to the error string and the result
 * is false.
 */
#include "app/export/web_icons.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace tovalen::app {

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A short form such as #3fa gives two matches instead of three, so it ends as black, like other
// text that does not fit the pattern.
SDL_Color ParseColour(const std::string& hex) {
  unsigned r = 0, g = 0, b = 0;
  if (std::sscanf(hex.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) r = g = b = 0;
  return SDL_Color{Uint8(r), Uint8(g), Uint8(b), 255};
}

// SDL_image writes through an SDL_RWops; this one appends to a string
bool SavePng(SDL_Surface* s, std::string* out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->hidden.unknown.data1 = out;
  rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->size = [](SDL_RWops* ctx) -> Sint64 { return Sint64(static_cast<std::string*>(ctx->hidden.unknown.data1)->size()); };
  rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 { return Sint64(static_cast<std::string*>(ctx->hidden.unknown.data1)->size()); };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  // The last argument makes SDL_image close the stream when done, and the close callback above
  // frees it; freeing it here as well would free it twice.
  return IMG_SavePNG_RW(s, rw, 1) == 0;
}

}  // namespace

bool MakeIconPng(const std::filesystem::path& picture, int side, bool maskable, const std::string& themeColor,
                 std::string* png, std::string* error) {
  Surface canvas(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!canvas) {
    *error = SDL_GetError();
    return false;
  }
  const SDL_Color theme = ParseColour(themeColor);
  const Uint32 background = SDL_MapRGBA(canvas->format, theme.r, theme.g, theme.b, 255);
  if (picture.empty()) {
    // A plain icon: the theme colour, a lighter square in the middle
    SDL_FillRect(canvas.get(), nullptr, background);
    const int inset = side * 3 / 10;
    SDL_Rect mid{inset, inset, side - 2 * inset, side - 2 * inset};
    // Halving and adding 128 moves a channel halfway to white: 0 becomes 128, 200 becomes 228.
    SDL_FillRect(canvas.get(), &mid, SDL_MapRGBA(canvas->format, Uint8(theme.r / 2 + 128), Uint8(theme.g / 2 + 128),
                                                 Uint8(theme.b / 2 + 128), 255));
  } else {
    Surface loaded(IMG_Load(picture.c_str()), SDL_FreeSurface);
    if (!loaded) {
      *error = "cannot read the icon " + picture.string() + ": " + IMG_GetError();
      return false;
    }
    // The linear stretch below needs source and target in the same 32-bit format.
    Surface source(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!source) {
      *error = SDL_GetError();
      return false;
    }
    SDL_FillRect(canvas.get(), nullptr, maskable ? background : SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    const double room = maskable ? side * 0.7 : side;
    // The smaller ratio keeps the whole picture inside. A 1024x512 picture on a maskable 512 icon
    // has room 358.4 and scale 0.35, so it is drawn 358x179 at (77, 166).
    const double scale = std::min(room / source->w, room / source->h);
    const int w = std::max(1, int(source->w * scale + 0.5)), h = std::max(1, int(source->h * scale + 0.5));
    SDL_Rect to{(side - w) / 2, (side - h) / 2, w, h};
    Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!scaled || SDL_SoftStretchLinear(source.get(), nullptr, scaled.get(), nullptr) != 0) {
      *error = std::string("cannot scale the icon: ") + SDL_GetError();
      return false;
    }
    SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(scaled.get(), nullptr, canvas.get(), &to);
  }
  png->clear();
  if (!SavePng(canvas.get(), png)) {
    *error = std::string("cannot write the icon: ") + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace tovalen::app
