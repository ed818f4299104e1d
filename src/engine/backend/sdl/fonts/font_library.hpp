// Opened fonts on SDL2_ttf and per-glyph fallback: a label's font is a chain of faces
// (the game's own font files, the families it asked for, then the system chain: CJK,
// Latin, emoji) and every code point is drawn with the first face of the chain that has it.
//
//   auto resolver = tv::platform::MakeSystemFontResolver();
//   tv::FontLibrary fonts(*resolver);
//   int chain = fonts.ChainFor(label->font.get());
//   tv::ChainMeasurer measurer(fonts, chain);          // a TextMeasurer for LayoutText
//   tv::FontLibrary::Glyph g = fonts.GlyphFont(chain, U'你', style);
//
// A face is opened once per style and kept for the library's life, all its sizes one
// SDL_ttf font set to the size asked for on each use (a large CJK face costs FreeType
// megabytes of tables per open), all the faces of a file reading one shared copy of its
// bytes (font_file.hpp); each (face, pixel size, style) still has an id of its own for
// the atlas and its metrics. Sizes are pixels (SDL_ttf points at 72 dpi). A face whose file does not open is
// skipped with one warning; a chain none of whose faces opens draws with any installed
// font that does (one warning). Only with no usable font at all (or TTF_Init failed)
// is every glyph empty and nothing drawn, and the log says so once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/text/text_layout.hpp"
#include "engine/platform/system_fonts.hpp"

typedef struct _TTF_Font TTF_Font;

namespace tv {

class Font;
class FontFile;
class Log;

// Pixel sizes are kept within this range so that markup such as <size=100000> cannot
// make the rasteriser allocate without bound
inline constexpr int MinFontPixelSize = 1;
inline constexpr int MaxFontPixelSize = 512;

class FontLibrary {
 public:
  explicit FontLibrary(SystemFontResolver& resolver);
  // Where problems go: a face that does not open, a chain none of whose faces opens
  void SetLog(Log* log) { log_ = log; }
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool valid() const { return ttfReady_; }
  SystemFontResolver& resolver() { return resolver_; }

  // Chains
  // The chain for a label's font: the text language's face (FontResolver::SetTextLanguage),
  // the game's own font files, the label's resolved families (a null or unresolved font:
  // the default face, unless the game has fonts), then the system chain
  int ChainFor(const Font* font);
  // The faces a label asks for before the system chain, in drawing order
  std::vector<FontFace> LabelFaces(const std::vector<std::string>& gameFontFiles, const Font* font);
  const std::vector<FontFace>& chainFaces(int chain) const { return chains_[static_cast<std::size_t>(chain)]; }

  // Glyphs
  struct Glyph {
    // Null: nothing to draw. Set to the glyph's size until the next call into the library:
    // use it at once
    TTF_Font* font = nullptr;
    int fontId = -1;           // stable small id of the opened font (atlas key)
  };
  // The font that draws the code point: the first face of the chain that has it, else
  // the first face that opens (which shows its missing-glyph box)
  Glyph GlyphFont(int chain, char32_t cp, const RichTextStyle& style);
  GlyphMeasure Measure(int chain, char32_t cp, const RichTextStyle& style);
  float Kerning(int chain, char32_t left, char32_t right, const RichTextStyle& style);

  // Metrics of an opened font
  struct FontMetrics {
    int ascent = 0;
    int descent = 0;  // positive, below the baseline
    int lineSkip = 0;
  };
  const FontMetrics& metrics(int fontId) const { return fonts_[static_cast<std::size_t>(fontId)].metrics; }
  int openedFontCount() const { return static_cast<int>(fonts_.size()); }
  // SDL_ttf fonts open: one per face and style, whatever its sizes
  int openedFaceCount() const { return static_cast<int>(shared_.size()); }

 private:
  struct Opened {
    int shared = -1;  // the SDL_ttf font of its face and style (shared_)
    int size = 0;
    FontMetrics metrics;
    bool kerning = true;  // false: the face has no kerning table, look-ups are skipped
  };
  // One SDL_ttf font per (file, face, synthetic style), at the size it was last set to
  struct SharedFont {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  // Opens (once) the face at the size in the style; -1 when the file does not open
  int Open(const FontFace& face, int size, bool bold, bool italic);
  // The opened font's SDL_ttf font set to its size; null when that size cannot be set
  TTF_Font* Sized(int fontId);
  // Without setting the size: for questions every size answers alike (has a glyph)
  TTF_Font* AnySize(int fontId) const { return shared_[static_cast<std::size_t>(fonts_[static_cast<std::size_t>(fontId)].shared)].font; }
  // Open for the chain's face at a position, remembered per (chain, size, style): the
  // look-up of every glyph, without comparing file names
  int FontAt(int chain, std::size_t position, int size, bool bold, bool italic);
  static constexpr int NotOpenedYet = -2;
  // Any installed font that opens, for a chain none of whose faces does; -1 when none
  int OpenLastResort(int size, bool bold, bool italic);
  void Warn(const std::string& text);

  SystemFontResolver& resolver_;
  bool ttfReady_ = false;
  std::map<std::string, std::unique_ptr<FontFile>> files_;  // by path; outlive the fonts opened from them
  std::vector<Opened> fonts_;
  std::vector<SharedFont> shared_;
  std::map<std::pair<FontFace, int>, int> sharedIndex_;  // (styled face, synthetic style bits) -> shared_
  std::map<std::tuple<FontFace, int, int>, int> openIndex_;  // (face, size, style bits) -> id
  std::vector<std::vector<FontFace>> chains_;
  std::map<std::vector<FontFace>, int> chainIndex_;
  std::unordered_map<std::uint64_t, std::vector<int>> chainFonts_;  // (chain, size, style) -> id per face
  std::unordered_map<std::uint64_t, int> glyphFace_;  // (chain, style bits, cp) -> face position, -1 none
  std::unordered_map<std::uint64_t, GlyphMeasure> measures_;  // (font id, cp)
  std::map<FontFace, bool> kerningTables_;  // read once per face, whatever its sizes
  Log* log_ = nullptr;
  std::set<std::string> failedFiles_;  // warned about once each
  std::optional<FontFace> lastResort_;  // searched once; invalid when nothing opens
};

// TextMeasurer over one chain of a FontLibrary
class ChainMeasurer : public TextMeasurer {
 public:
  ChainMeasurer(FontLibrary& library, int chain) : library_(library), chain_(chain) {}
  GlyphMeasure Measure(char32_t cp, const RichTextStyle& style) override { return library_.Measure(chain_, cp, style); }
  float Kerning(char32_t left, char32_t right, const RichTextStyle& style) override {
    return library_.Kerning(chain_, left, right, style);
  }

 private:
  FontLibrary& library_;
  int chain_;
};

}  // namespace tv
