#include "engine/backend/sdl/uniform_areas.hpp"

#include <cstring>

namespace tv {
namespace {

// Past this many areas in one frame nothing more is folded (the look-up is linear)
constexpr std::size_t MaxAreas = 256;

inline Uint8 Mul(unsigned a, unsigned b) { return static_cast<Uint8>(a * b / 255); }

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

SDL_Color BlendOver(SDL_Color under, SDL_Color colour) {
  const unsigned a = colour.a, inva = 255 - a;
  return SDL_Color{static_cast<Uint8>(Mul(colour.r, a) + Mul(under.r, inva)),
                   static_cast<Uint8>(Mul(colour.g, a) + Mul(under.g, inva)),
                   static_cast<Uint8>(Mul(colour.b, a) + Mul(under.b, inva)),
                   static_cast<Uint8>(a + Mul(under.a, inva))};
}

bool SoftwareBlendMatches(Uint32 format, SDL_Color colour) {
  if (SDL_BYTESPERPIXEL(format) != 4) return false;  // fewer bits a channel: SDL's arithmetic differs
  SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, format);
  if (!probe) return false;
  const SDL_PixelFormat* pf = probe->format;
  auto* pixels = static_cast<Uint32*>(probe->pixels);
  std::vector<SDL_Color> under(256);
  for (unsigned i = 0; i < 256; ++i) {
    under[i] = SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>((i * 89) & 255),
                         static_cast<Uint8>((i * 57 + 13) & 255)};
    pixels[i] = SDL_MapRGBA(pf, under[i].r, under[i].g, under[i].b, under[i].a);
  }
  bool same = false;
  if (SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(probe)) {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(sdl, nullptr);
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

void UniformAreas::Begin(Uint32 format, const SDL_Rect& rect, SDL_Color colour) {
  format_ = format;
  areas_.clear();
  areas_.push_back({rect, colour, true});
}

std::optional<SDL_Color> UniformAreas::Fill(const SDL_Rect& rect, SDL_Color colour, bool opaque) {
  if (rect.w <= 0 || rect.h <= 0) return std::nullopt;
  if (opaque) {
    Push({rect, colour, true});
    return std::nullopt;
  }
  std::optional<SDL_Color> under = ColourUnder(rect);
  if (!under || !Matches(colour)) {
    Cover(rect);
    return std::nullopt;
  }
  SDL_Color flat = BlendOver(*under, colour);
  Push({rect, flat, true});
  return flat;
}

void UniformAreas::Cover(const SDL_Rect& rect) {
  if (rect.w > 0 && rect.h > 0) Push({rect, {}, false});
}

void UniformAreas::Push(const Area& area) {
  if (areas_.size() >= MaxAreas) areas_.clear();  // from here on only what comes next is known
  // With nothing known, an unknown area says nothing new
  if (area.known || !areas_.empty()) areas_.push_back(area);
}

std::optional<SDL_Color> UniformAreas::ColourUnder(const SDL_Rect& rect) const {
  for (auto area = areas_.rbegin(); area != areas_.rend(); ++area) {
    if (!SDL_HasIntersection(&area->rect, &rect)) continue;
    if (!area->known || !Contains(area->rect, rect)) return std::nullopt;
    return area->colour;
  }
  return std::nullopt;  // outside everything drawn this frame
}

bool UniformAreas::Matches(SDL_Color colour) {
  const std::uint64_t key = (std::uint64_t{format_} << 32) | (std::uint32_t{colour.r} << 24) |
                            (std::uint32_t{colour.g} << 16) | (std::uint32_t{colour.b} << 8) | colour.a;
  auto [known, fresh] = matches_.try_emplace(key, false);
  if (fresh) known->second = SoftwareBlendMatches(format_, colour);
  return known->second;
}

}  // namespace tv
