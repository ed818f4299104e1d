// Laid-out labels ready to draw: one cached layout and its glyph quads per label,
// rebuilt only when something that moves glyphs changes (text, font, size, rectangle
// size, alignment, wrap and truncate modes, line spacing, rich text, the text language,
// atlas start-over).
//
//   tv::TextCache cache(fonts, atlas);
//   const tv::TextCache::Entry& e = cache.Get(*label, pixelWidth, pixelHeight, scale, visible, frame);
//   for (const tv::GlyphQuad& q : e.quads) ...            // relative to the rectangle's top-left
//   cache.Prune(frame);                                     // forgets labels not drawn lately
//
// Only lines that reach into `visible` (the part of the screen the label can show in,
// relative to its rectangle: a scroll view's viewport, the screen) get quads, so their
// glyphs alone are rasterised; text below a viewport waits until it scrolls in. The
// covered region only grows until the text changes, so scrolling back costs nothing.
//
// The label's colour is not part of the key: quads without a colour tag carry
// GlyphQuad::UseLabelColor and are tinted with the label's current colour at draw time,
// so fades cost no layout.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/text/text_layout.hpp"
#include "engine/ui/text_anchor.hpp"

namespace tv {

class FontLibrary;
class GlyphAtlas;
class Text;
class Font;

struct GlyphQuad {
  static constexpr float UseLabelColor = -1;
  SDL_Texture* page = nullptr;
  SDL_Rect source{0, 0, 0, 0};
  SDL_Rect dest{0, 0, 0, 0};  // pixels from the label rectangle's top-left
  Color color{UseLabelColor, UseLabelColor, UseLabelColor, UseLabelColor};
  int offset = 0;  // UTF-16 offset of the glyph in the visible text; quads are in text order
};

struct TextKey {
  std::string text;
  const Font* font = nullptr;
  int chain = 0;
  int fontSize = 0;
  float scale = 1;
  int width = 0;
  int height = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;
  bool truncate = true;
  float lineSpacing = 1;
  std::string language;  // the text language its chain and line breaks were made for
  friend bool operator==(const TextKey&, const TextKey&) = default;
};

class TextCache {
 public:
  struct Entry {
    TextKey key;
    std::weak_ptr<Font> font;  // guards key.font against a recycled address
    TextLayout layout;
    std::vector<GlyphQuad> quads;
    SDL_Rect bounds{0, 0, 0, 0};  // union of the quads, relative like them
    SDL_Rect covered{0, 0, 0, 0};  // lines reaching into this region have their quads
    bool allLines = false;         // every line has its quads
    std::uint64_t atlasGeneration = 0;
    std::uint64_t serial = 0;  // changes whenever the quads are rebuilt
    std::uint64_t lastUsed = 0;
  };

  TextCache(FontLibrary& fonts, GlyphAtlas& atlas) : fonts_(fonts), atlas_(atlas) {}

  // width/height: the label rectangle in pixels; scale: pixels per canvas unit; visible:
  // where the label can be seen, in pixels from its rectangle's top-left
  const Entry& Get(const Text& label, int width, int height, float scale, const SDL_Rect& visible,
                   std::uint64_t frame);
  void Prune(std::uint64_t frame);

  int size() const { return static_cast<int>(entries_.size()); }
  int layoutsBuilt() const { return layoutsBuilt_; }

 private:
  void Build(Entry& entry);
  void BuildQuads(Entry& entry);

  FontLibrary& fonts_;
  GlyphAtlas& atlas_;
  std::unordered_map<const Text*, Entry> entries_;
  std::uint64_t nextSerial_ = 1;
  int layoutsBuilt_ = 0;
};

// The key of a label laid out in a width x height pixel rectangle at `scale` pixels per
// unit, with the font chain the library gave for its font in the resolver's text language
TextKey TextKeyOf(const Text& label, int chain, int width, int height, float scale, const std::string& language);
// Lays the key's text out with the library's fonts (what TextCache draws)
TextLayout LayOutTextKey(FontLibrary& fonts, const TextKey& key);

// Nine-way alignment split into the layout's two axes
HAlign HorizontalOf(TextAnchor anchor);
VAlign VerticalOf(TextAnchor anchor);

}  // namespace tv
