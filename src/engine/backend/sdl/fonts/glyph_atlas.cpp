/*
 * Packs rasterised glyphs into a growing list of textures and remembers where each one went. Get
 * answers from the map or renders the glyph, trims it to its ink, asks Place for a slot and
 * uploads it there with a border. Place fills the last page only, calling AddPage when it is full
 * and StartOver when no page can be added. StartOver destroys the textures and empties the map, so
 * a caller holding page pointers has to compare generation() around its calls.
 */
#include "engine/backend/sdl/fonts/glyph_atlas.hpp"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/backend/sdl/window/video_thread.hpp"
#include "engine/config.hpp"

namespace tv {
namespace {
constexpr int Padding = 1;  // transparent border so linear sampling never bleeds between glyphs
}

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer)
    : GlyphAtlas(renderer, config::GlyphAtlasSize, config::GlyphAtlasMaxPages, config::GlyphAtlasFirstPageSize) {}

// The clamps guarantee that the first page fits the budget, so AddPage on an empty atlas can fail
// only in SDL.
GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, int pageSize, int maxPages, int firstPageSize)
    : renderer_(renderer),
      pageSize_(pageSize),
      maxPages_(std::max(1, maxPages)),
      firstPageSize_(std::clamp(firstPageSize, 1, pageSize)) {}

GlyphAtlas::~GlyphAtlas() {
  // SDL_DestroyRenderer frees its textures as well, so the atlas has to be destroyed before its
  // renderer.
  for (SDL_Texture* page : pages_) SDL_DestroyTexture(page);
}

bool GlyphAtlas::AddPage() {
  CheckSdlVideoThread("GlyphAtlas::AddPage");
  int side = pages_.empty() ? firstPageSize_ : std::min(pageSize_, side_ * 2);
  std::int64_t budget = std::int64_t(maxPages_) * pageSize_ * pageSize_;
  // The budget counts pixels, not pages. With pageSize 1024, maxPages 2 and a first page of 256,
  // the sides go 256, 512, 1024 (1376256 pixels); another 1024 would pass 2097152 and is refused.
  if (pagePixels_ + std::int64_t(side) * side > budget) return false;
  SDL_Texture* page = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
  if (!page) return false;
  // The members change only once the texture exists, so a failure leaves the current page usable.
  side_ = side;
  pagePixels_ += std::int64_t(side) * side;
  SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
  // Not cleared: only glyph slots, written with their transparent border, are ever read
  SDL_SetTextureScaleMode(page, SDL_ScaleModeNearest);
  pages_.push_back(page);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  return true;
}

void GlyphAtlas::StartOver() {
  for (SDL_Texture* page : pages_) SDL_DestroyTexture(page);
  pages_.clear();
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  side_ = 0;
  pagePixels_ = 0;
  ++generation_;
}

// Shelf packing: glyphs left to right on the current shelf, a new shelf below when the
// row is full, a new page when the page is full
bool GlyphAtlas::Place(int w, int h, SDL_Rect* where) {
  // Without this, a glyph that no page can hold would make the loop start over again and again.
  if (w > pageSize_ || h > pageSize_) return false;
  // Pages grow: a glyph wider than the current page waits for a page that holds it
  for (int attempt = 0; attempt < 16; ++attempt) {
    if (!pages_.empty() && w <= side_ && h <= side_) {
      if (shelfX_ + w > side_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
      }
      if (shelfY_ + h <= side_) {
        *where = {shelfX_, shelfY_, w, h};
        shelfX_ += w;
        shelfHeight_ = std::max(shelfHeight_, h);
        return true;
      }
    }
    if (!AddPage()) {
      // With no page at all, starting over would free nothing. Otherwise the next attempts begin
      // again from a first page.
      if (pages_.empty()) return false;
      StartOver();
    }
  }
  return false;
}

const AtlasGlyph* GlyphAtlas::Get(TTF_Font* font, int fontId, char32_t cp) {
  if (!font) return nullptr;
  // The font id fills the upper 32 bits and the code point the lower, so no two pairs share a key.
  std::uint64_t key = (static_cast<std::uint64_t>(fontId) << 32) | cp;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

  AtlasGlyph glyph;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
  SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (rendered) SDL_FreeSurface(rendered);
  if (surface) {
    ++rasterised_;
    // Tight box of the ink
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
      const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        if ((row[x] >> 24) == 0) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    // Without ink x1 stays at -1, and the glyph is stored with a null page.
    if (x1 >= x0) {
      // Where SDL_ttf put the pen and the baseline in its surface
      int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
      TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance);
      int ascent = TTF_FontAscent(font);
      // Ink left of the pen shifts the pen right in the surface: with minx -3 the pen is at 3, and
      // ink found at column 0 gets offsetX -3.
      int originX = std::max(0, -minx);
      // This is the larger of ascent and maxy: with ascent 20 and maxy 23 the baseline is at row
      // 23.
      int originY = ascent + std::max(0, maxy - ascent);
      int w = x1 - x0 + 1, h = y1 - y0 + 1;
      SDL_Rect slot;
      // Place may empty glyphs_, which is why the new entry is inserted only at the end.
      if (Place(w + Padding * 2, h + Padding * 2, &slot)) {
        SDL_Rect inner{slot.x + Padding, slot.y + Padding, w, h};
        std::vector<Uint32>& padded = scratch_;
        // Filled with zeros at the slot's full size, so the border uploaded with the glyph is
        // transparent and overwrites whatever the texture held.
        padded.assign(static_cast<std::size_t>(slot.w) * static_cast<std::size_t>(slot.h), 0);
        for (int y = 0; y < h; ++y) {
          const Uint32* src =
              reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + (y0 + y) * surface->pitch) + x0;
          std::copy(src, src + w, padded.begin() + (y + Padding) * slot.w + Padding);
        }
        SDL_UpdateTexture(pages_.back(), &slot, padded.data(), slot.w * 4);
        glyph.page = pages_.back();
        glyph.source = inner;
        glyph.offsetX = x0 - originX;
        glyph.offsetY = y0 - originY;
      }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
  }
  // Entries without a page are kept too, so a space is not rendered on each use. Growth of an
  // unordered_map does not move its elements, so pointers given out earlier stay valid.
  return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace tv
