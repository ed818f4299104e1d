// Glyph atlas: every glyph is rasterised once (white, with coverage in alpha) into
// pages of one renderer's textures and then drawn by copying, tinted per draw.
//
//   tv::GlyphAtlas atlas(renderer);
//   const tv::AtlasGlyph* g = atlas.Get(glyph.font, glyph.fontId, U'你');
//   if (g && g->page) SDL_RenderCopy(renderer, g->page, &g->source, &dest);   // dest at pen + offset
//
// Keyed by (opened font, code point); an opened font stands for one face, pixel size and
// style. The atlas grows as glyphs come: the first page is config::GlyphAtlasFirstPageSize
// square, each next one twice as wide up to config::GlyphAtlasSize; when the pages would
// exceed config::GlyphAtlasMaxPages pages of the largest size, the atlas starts over
// (generation() changes) and glyphs are rasterised again as they are drawn. Pointers
// returned by Get stay valid until the next start-over.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace tv {

struct AtlasGlyph {
  SDL_Texture* page = nullptr;  // null for a glyph without ink (a space)
  SDL_Rect source{0, 0, 0, 0};
  int offsetX = 0;  // ink's top-left corner relative to the pen position on the baseline
  int offsetY = 0;
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(SDL_Renderer* renderer);
  // Pages from firstPageSize (at most pageSize) doubling to pageSize, within maxPages of
  // pageSize x pageSize pixels
  GlyphAtlas(SDL_Renderer* renderer, int pageSize, int maxPages, int firstPageSize);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Null when the glyph cannot be rendered at all
  const AtlasGlyph* Get(TTF_Font* font, int fontId, char32_t cp);

  // Statistics
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int pageSize() const { return pageSize_; }  // the largest page's side
  std::int64_t pagePixels() const { return pagePixels_; }  // of every page made
  int rasterisedCount() const { return rasterised_; }
  std::uint64_t generation() const { return generation_; }

 private:
  bool Place(int w, int h, SDL_Rect* where);
  bool AddPage();
  void StartOver();

  SDL_Renderer* renderer_;
  int pageSize_;
  int maxPages_;
  int firstPageSize_;
  std::vector<SDL_Texture*> pages_;
  int side_ = 0;  // of the current (last) page
  std::int64_t pagePixels_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  std::vector<Uint32> scratch_;  // one glyph with its border, for the upload
  int rasterised_ = 0;
  std::uint64_t generation_ = 1;
};

}  // namespace tv
