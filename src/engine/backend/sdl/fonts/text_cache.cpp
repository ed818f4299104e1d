/*
 * Turns labels into positioned glyph quads and keeps them between frames. Get compares the label
 * with the key of its entry: a difference leads to Build, which lays the text out and then makes
 * quads, while a restarted atlas or a newly visible region needs BuildQuads alone. BuildQuads
 * takes a font from the FontLibrary and a slot from the GlyphAtlas for each glyph of the lines in
 * reach. Quads hold raw page pointers, so an entry is good only for the atlas generation it
 * records. LayOutTextKey is separate from the cache, so that measuring and drawing share one
 * layout path.
 */
#include "engine/backend/sdl/fonts/text_cache.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/fonts/font_library.hpp"
#include "engine/backend/sdl/fonts/glyph_atlas.hpp"
#include "engine/backend/sdl/render/pixel_rects.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/text.hpp"

namespace tv {
namespace {

// Labels not drawn for this many frames lose their cached layout
constexpr std::uint64_t PruneAfterFrames = 300;

// Size 14 at scale 1.5 gives 21. The negated comparison also sends NaN to the minimum, and the
// upper limit is applied while still a float, so the cast cannot overflow.
int PixelSize(float size, float scale) {
  float px = std::round(size * scale);
  if (!(px >= MinFontPixelSize)) return MinFontPixelSize;
  return static_cast<int>(std::min<float>(px, MaxFontPixelSize));
}

// Whether a line's ink may reach into the region: its box widened by a line height on
// every side, more than any glyph's overhang (italics, a tall run in a short line)
bool LineReaches(const LaidLine& line, const SDL_Rect& region) {
  // An empty region has to be refused here, as the margin below would let lines near it pass.
  if (region.w <= 0 || region.h <= 0) return false;
  float margin = line.height + 2;
  return line.x - margin < float(region.x + region.w) && line.x + line.width + margin > float(region.x) &&
         line.top - margin < float(region.y + region.h) && line.top + line.height + margin > float(region.y);
}

}  // namespace

// The anchor's value counts row by row, three to a row: 5 gives 5 % 3 = 2, Right, and in
// VerticalOf 5 / 3 = 1, Middle.
HAlign HorizontalOf(TextAnchor anchor) {
  switch (static_cast<int>(anchor) % 3) {
    case 1: return HAlign::Center;
    case 2: return HAlign::Right;
    default: return HAlign::Left;
  }
}

VAlign VerticalOf(TextAnchor anchor) {
  switch (static_cast<int>(anchor) / 3) {
    case 1: return VAlign::Middle;
    case 2: return VAlign::Bottom;
    default: return VAlign::Top;
  }
}

const TextCache::Entry& TextCache::Get(const Text& label, int width, int height, float scale, const SDL_Rect& visible,
                                       std::uint64_t frame) {
  // Entries are found by the label's address alone. A new label at the address of a dead one gets
  // the old entry, which the full comparison below then keeps or rebuilds.
  auto [it, added] = entries_.try_emplace(&label);
  Entry& entry = it->second;
  entry.lastUsed = frame;

  TextKey& key = entry.key;
  const Font* font = label.font.get();
  // The chain depends on font and language only, so those two are compared apart from the rest. A
  // font freed and replaced at the same address fails the test because the weak pointer has
  // expired; a null font matches an empty one.
  const std::string& language = fonts_.resolver().textLanguage();
  // A new language gives new chains (its face leads them) and line rules
  bool sameFont = !added && key.font == font && entry.font.lock().get() == font && key.language == language;
  bool same = sameFont && key.fontSize == label.fontSize && key.scale == scale && key.width == width &&
              key.height == height && key.alignment == label.alignment && key.richText == label.supportRichText &&
              key.wrap == (label.horizontalOverflow == HorizontalWrapMode::Wrap) &&
              key.truncate == (label.verticalOverflow == VerticalWrapMode::Truncate) &&
              key.lineSpacing == label.lineSpacing && key.text == label.text;
  if (same) {
    // The layout does not depend on the atlas, so it is kept and only the quads are made again.
    if (entry.atlasGeneration != atlas_.generation()) {
      // The atlas started over: rasterise again only what is visible now
      entry.covered = visible;
      BuildQuads(entry);
    } else if (!entry.allLines && !RectContains(entry.covered, visible)) {
      // The union keeps lines that already had quads, so scrolling back and forth does not rebuild
      // each time.
      entry.covered = RectUnion(entry.covered, visible);
      BuildQuads(entry);
    }
    return entry;
  }
  if (!sameFont) entry.font = label.font;
  // A resize or new text reuses the chain already in the key; ChainFor is asked only for a new
  // entry, font or language.
  key = TextKeyOf(label, sameFont ? key.chain : fonts_.ChainFor(font), width, height, scale, language);
  // Set before Build, since BuildQuads reads it to choose the lines.
  entry.covered = visible;
  Build(entry);
  return entry;
}

TextKey TextKeyOf(const Text& label, int chain, int width, int height, float scale, const std::string& language) {
  TextKey key;
  key.language = language;
  key.text = label.text;
  key.font = label.font.get();
  key.chain = chain;
  key.fontSize = label.fontSize;
  key.scale = scale;
  key.width = width;
  key.height = height;
  key.alignment = label.alignment;
  key.richText = label.supportRichText;
  key.wrap = label.horizontalOverflow == HorizontalWrapMode::Wrap;
  key.truncate = label.verticalOverflow == VerticalWrapMode::Truncate;
  key.lineSpacing = label.lineSpacing;
  return key;
}

TextLayout LayOutTextKey(FontLibrary& fonts, const TextKey& key) {
  // Colour tags are kept; untagged runs carry the sentinel and take the label's colour
  RichTextStyle base;
  base.size = key.fontSize;
  base.color = {GlyphQuad::UseLabelColor, GlyphQuad::UseLabelColor, GlyphQuad::UseLabelColor, GlyphQuad::UseLabelColor};
  StyledText styled = ParseRichText(key.text, base, key.richText);
  // Scaling comes after parsing so that sizes set by tags are scaled as well: a run of size 20 at
  // scale 1.5 is laid out at 30 pixels. The clamp therefore applies to each run, not just to the
  // label's size.
  for (StyledRun& run : styled.runs) run.style.size = PixelSize(static_cast<float>(run.style.size), key.scale);

  TextLayoutSettings settings;
  settings.width = static_cast<float>(key.width);
  settings.height = static_cast<float>(key.height);
  settings.hAlign = HorizontalOf(key.alignment);
  settings.vAlign = VerticalOf(key.alignment);
  settings.wrap = key.wrap;
  settings.truncate = key.truncate;
  settings.lineSpacing = key.lineSpacing;
  settings.language = key.language;
  ChainMeasurer measurer(fonts, key.chain);
  return LayoutText(styled, measurer, settings);
}

void TextCache::Build(Entry& entry) {
  ++layoutsBuilt_;
  entry.layout = LayOutTextKey(fonts_, entry.key);
  BuildQuads(entry);
}

void TextCache::BuildQuads(Entry& entry) {
  // If the atlas starts over while this label is being built, build it once more so no
  // quad points into a dropped page (a label needing more than every page stays partial)
  for (int attempt = 0; attempt < 2; ++attempt) {
    entry.quads.clear();
    entry.quads.reserve(entry.layout.glyphs.size());
    entry.allLines = true;
    // Taken before the first glyph is fetched, so that a start-over caused by any later Get in
    // this pass shows as a difference.
    std::uint64_t generation = atlas_.generation();
    auto add = [&](const LaidGlyph& g) {
      const RichTextStyle& style = entry.layout.styles[static_cast<std::size_t>(g.style)];
      FontLibrary::Glyph source = fonts_.GlyphFont(entry.key.chain, g.codePoint, style);
      const AtlasGlyph* glyph = atlas_.Get(source.font, source.fontId, g.codePoint);
      // Tested before the quad is made: after a start-over the quads already collected refer to
      // destroyed pages, so the pass is given up.
      if (atlas_.generation() != generation) return false;
      // Glyphs without ink take no quad but do not stop the line, so there may be fewer quads than
      // laid glyphs.
      if (!glyph || !glyph->page) return true;
      GlyphQuad q;
      q.page = glyph->page;
      q.source = glyph->source;
      // Pen and baseline are cut to whole pixels and the size is copied from the source, so the
      // glyph is drawn one to one.
      q.dest = {static_cast<int>(g.x) + glyph->offsetX, static_cast<int>(g.baseline) + glyph->offsetY,
                glyph->source.w, glyph->source.h};
      q.color = style.color;
      q.offset = g.offset;
      entry.quads.push_back(q);
      return true;
    };
    bool restarted = false;
    for (const LaidLine& line : entry.layout.lines) {
      if (!LineReaches(line, entry.covered)) {
        // Tells Get that a later visible region may need quads this pass left out.
        entry.allLines = false;
        continue;
      }
      auto first = entry.layout.glyphs.begin() + line.firstGlyph;
      // The call to add does the work; all_of ends at its first false, which means that the atlas
      // started over.
      restarted = !std::all_of(first, first + line.glyphCount, add);
      if (restarted) break;
    }
    entry.atlasGeneration = atlas_.generation();
    if (!restarted) break;
  }
  entry.bounds = {0, 0, 0, 0};
  if (!entry.quads.empty()) {
    // The box starts from the first quad's corner rather than from 0, 0, which would otherwise
    // always be included.
    int x0 = entry.quads[0].dest.x, y0 = entry.quads[0].dest.y, x1 = x0, y1 = y0;
    for (const GlyphQuad& q : entry.quads) {
      x0 = std::min(x0, q.dest.x);
      y0 = std::min(y0, q.dest.y);
      x1 = std::max(x1, q.dest.x + q.dest.w);
      y1 = std::max(y1, q.dest.y + q.dest.h);
    }
    entry.bounds = {x0, y0, x1 - x0, y1 - y0};
  }
  // Raised on each rebuild, even if the quads come out the same, so an equal serial means
  // untouched quads.
  entry.serial = nextSerial_++;
}

void TextCache::Prune(std::uint64_t frame) {
  // An entry last used in frame 100 survives frame 400 and goes in frame 401. Adding to lastUsed
  // instead of subtracting from frame avoids unsigned wrap-around in the first 300 frames.
  // References returned by Get end here for the entries erased.
  std::erase_if(entries_, [frame](const auto& item) { return item.second.lastUsed + PruneAfterFrames < frame; });
}

}  // namespace tv
