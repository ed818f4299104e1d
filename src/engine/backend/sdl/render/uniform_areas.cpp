#include "engine/backend/sdl/render/uniform_areas.hpp"

namespace tv {
namespace {

// Past this many areas in one frame nothing more is folded (the look-up is linear)
constexpr std::size_t MaxAreas = 256;

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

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
  if (!under || !blends_.Matches(format_, colour)) {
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

}  // namespace tv
