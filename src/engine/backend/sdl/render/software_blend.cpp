/*
 * Blends a translucent colour into 32-bit pixels with integer arithmetic, and decides when that
 * may stand in for SDL's own fill. FramebufferBlend::Fill asks Target for a surface the renderer
 * is shown to draw into, and KnownBlends whether BlendOver's arithmetic agrees with SDL's for that
 * format and colour. Only then does BlendFillPixels write the pixels; otherwise Fill returns false
 * and the caller leaves the fill to SDL. Both answers are remembered, so the checks do not run on
 * every fill.
 */
#include "engine/backend/sdl/render/software_blend.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tv {
namespace {

inline Uint8 Mul(unsigned a, unsigned b) { return static_cast<Uint8>(a * b / 255); }

#if defined(__GNUC__)
// Four pixels (GCC and Clang vectors: SSE2, NEON or WebAssembly SIMD where there is one)
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
#endif

constexpr std::uint32_t Lanes = 0x00FF00FF;  // two channels, each with 8 spare bits above

// Each 16-bit lane d becomes d * inva / 255 + add's lane. Exact: for 0 <= t <= 65025,
// t / 255 == (t + 1 + (t >> 8)) >> 8, and no lane overflows (the sum stays below 65536;
// d * inva / 255 + c * a / 255 stays within 255).
template <class T>
inline T BlendLanes(T d, std::uint32_t inva, std::uint32_t add) {
  // One multiplication serves both lanes: a lane is at most 255 * 255 = 65025, so nothing carries
  // into its neighbour. With d = 200 and inva = 127 the lane becomes 25400, and the next line
  // gives (25400 + 1 + 99) >> 8 = 99, the same as 25400 / 255 rounded down.
  T t = d * inva;
  t = ((t + 0x00010001u + ((t >> 8) & Lanes)) >> 8) & Lanes;
  return t + add;
}

}  // namespace

SDL_Color BlendOver(SDL_Color under, SDL_Color colour) {
  // Both products are rounded down before they are added: 200 at alpha 128 over 100 gives 100 + 49
  // = 149, where one division of the sum would give 150.
  const unsigned a = colour.a, inva = 255 - a;
  return SDL_Color{static_cast<Uint8>(Mul(colour.r, a) + Mul(under.r, inva)),
                   static_cast<Uint8>(Mul(colour.g, a) + Mul(under.g, inva)),
                   static_cast<Uint8>(Mul(colour.b, a) + Mul(under.b, inva)),
                   static_cast<Uint8>(a + Mul(under.a, inva))};
}

// Clips nothing: rect has to lie inside the pixel buffer, which Fill ensures by intersecting
// first.
void BlendFillPixels(std::uint32_t* pixels, int pitchBytes, const SDL_Rect& rect, SDL_Color colour, bool withAlpha) {
  const std::uint32_t a = colour.a, inva = 255 - a;
  // Red and blue in one pair of lanes, alpha and green in the other
  const std::uint32_t addRB = (std::uint32_t{Mul(colour.r, a)} << 16) | Mul(colour.b, a);
  const std::uint32_t addAG = ((withAlpha ? a : 0) << 16) | Mul(colour.g, a);
  // Without alpha the mask clears the top byte's lane before and after the blend, so that byte is
  // written as 0.
  const std::uint32_t keepAG = withAlpha ? Lanes : 0x000000FFu;
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * pitchBytes) + rect.x;
    int x = 0;
#if defined(__GNUC__)
    for (; x + 4 <= rect.w; x += 4) {
      Pixels4 d;
      // Copied through memcpy because row + x need not lie on a 16-byte boundary.
      std::memcpy(&d, row + x, sizeof d);
      Pixels4 out = BlendLanes(d & Lanes, inva, addRB) | ((BlendLanes((d >> 8) & keepAG, inva, addAG) & keepAG) << 8);
      std::memcpy(row + x, &out, sizeof out);
    }
#endif
    for (; x < rect.w; ++x) {
      const std::uint32_t d = row[x];
      row[x] = BlendLanes(d & Lanes, inva, addRB) | ((BlendLanes((d >> 8) & keepAG, inva, addAG) & keepAG) << 8);
    }
  }
}

bool SoftwareBlendMatches(Uint32 format, SDL_Color colour) {
  if (SDL_BYTESPERPIXEL(format) != 4) return false;  // fewer bits a channel: SDL's arithmetic differs
  SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, format);
  if (!probe) return false;
  const SDL_PixelFormat* pf = probe->format;
  auto* pixels = static_cast<Uint32*>(probe->pixels);
  std::vector<SDL_Color> under(256);
  for (unsigned i = 0; i < 256; ++i) {
    // 89 and 57 are odd, so modulo 256 both products run through all 256 values without a repeat.
    under[i] = SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>((i * 89) & 255),
                         static_cast<Uint8>((i * 57 + 13) & 255)};
    pixels[i] = SDL_MapRGBA(pf, under[i].r, under[i].g, under[i].b, under[i].a);
  }
  bool same = false;
  if (SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(probe)) {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(sdl, nullptr);
    // SDL may still hold the fill in its queue; it has to reach the surface before the pixels are
    // compared.
    SDL_RenderFlush(sdl);
    SDL_DestroyRenderer(sdl);
    same = true;
    for (unsigned i = 0; i < 256 && same; ++i) {
      // What the surface holds after SDL's blend, read as the blended colour would be
      // written by an opaque fill (channels the format lacks are left out of both)
      SDL_Color want = BlendOver(under[i], colour);
      same = pixels[i] == SDL_MapRGBA(pf, want.r, want.g, want.b, want.a);
    }
  }
  SDL_FreeSurface(probe);
  return same;
}

bool DrawsUnscaled(SDL_Renderer* renderer) {
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer, &viewport);
  float sx = 0, sy = 0;
  SDL_RenderGetScale(renderer, &sx, &sy);
  return viewport.x == 0 && viewport.y == 0 && sx == 1.0f && sy == 1.0f;
}

bool KnownBlends::Matches(Uint32 format, SDL_Color colour) {
  const std::uint64_t key = (std::uint64_t{format} << 32) | (std::uint32_t{colour.r} << 24) |
                            (std::uint32_t{colour.g} << 16) | (std::uint32_t{colour.b} << 8) | colour.a;
  auto [known, fresh] = matches_.try_emplace(key, false);
  // A probe that could not be set up is remembered as a mismatch too, and not tried again.
  if (fresh) known->second = SoftwareBlendMatches(format, colour);
  return known->second;
}

FramebufferBlend::FramebufferBlend(SDL_Renderer* renderer, KnownBlends& blends, SDL_Surface* surface)
    : renderer_(renderer), blends_(blends), given_(surface) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
  if (!surface) window_ = SDL_RenderGetWindow(renderer);
}

bool FramebufferBlend::Fill(const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color colour) {
  SDL_Surface* surface = Target();
  if (!surface || !blends_.Matches(surface->format->format, colour)) return false;
  SDL_Rect bounds{0, 0, surface->w, surface->h};
  SDL_Rect inside{};
  // A clip width of 0 means no clip. With nothing left to draw the answer is still true, or the
  // caller would pass the fill on to SDL for no pixels.
  if ((clip.w > 0 && !SDL_IntersectRect(&bounds, &clip, &bounds)) || !SDL_IntersectRect(&rect, &bounds, &inside)) {
    return true;  // nothing of it shows
  }
  SDL_RenderFlush(renderer_);  // what SDL queued before lands first
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  BlendFillPixels(static_cast<std::uint32_t*>(surface->pixels), surface->pitch, inside, colour,
                  surface->format->format == SDL_PIXELFORMAT_ARGB8888);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

SDL_Surface* FramebufferBlend::Target() {
  if (!software_ || SDL_GetRenderTarget(renderer_) != nullptr) return nullptr;
  SDL_Surface* surface = given_ ? given_ : (window_ ? SDL_GetWindowSurface(window_) : nullptr);
  if (!surface || !surface->pixels) return nullptr;
  const Uint32 format = surface->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
  if (!DrawsUnscaled(renderer_)) return nullptr;
  if (surface != checked_ || surface->w != checkedW_ || surface->h != checkedH_) {
    checked_ = surface;
    checkedW_ = surface->w;
    checkedH_ = surface->h;
    // A failed proof is kept as well, so it is not repeated until the surface or its size changes.
    direct_ = DrawsInto(surface);
  }
  return direct_ ? surface : nullptr;
}

// The renderer reads back a pixel written into the surface here: it draws into it
bool FramebufferBlend::DrawsInto(SDL_Surface* surface) {
  if (surface->w < 1 || surface->h < 1) return false;
  // Reading back makes SDL run its queue; a draw still waiting there could cover the mark, and
  // restoring the old pixel would then undo that draw.
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  auto* first = static_cast<std::uint32_t*>(surface->pixels);
  // The XOR alters each of the three colour bytes, so the old pixel can never pass for the mark:
  // 0x00FFFFFF becomes 0x00A53C1E. The top byte stays out of the comparison because RGB888 keeps
  // no alpha there.
  const std::uint32_t kept = *first, mark = kept ^ 0x005AC3E1;
  *first = mark;
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  std::uint32_t read = 0;
  SDL_Rect one{0, 0, 1, 1};
  const bool same = SDL_RenderReadPixels(renderer_, &one, surface->format->format, &read, 4) == 0 &&
                    (read & 0x00FFFFFF) == (mark & 0x00FFFFFF);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  *first = kept;
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return same;
}

}  // namespace tv
