/*
 * Finds a font for each code point of a text and measures glyphs and kerning with it. A label's
 * font becomes a chain, a numbered list of faces in order of preference, and glyph look-ups walk
 * that chain, opening faces only when they are reached. An SDL_ttf font is shared by all sizes of
 * one face and synthetic style, so its current size is state that changes from call to call and is
 * set again before size-dependent use. Results, including failures, are cached under keys built
 * from chain, font, size, style and code point.
 */
#include "engine/backend/sdl/fonts/font_library.hpp"

#include <SDL2/SDL_ttf.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdio>

#include "engine/backend/sdl/fonts/font_file.hpp"
#include "engine/backend/sdl/fonts/font_tables.hpp"
#include "engine/platform/log.hpp"
#include "engine/ui/font.hpp"

namespace tv {
namespace {

// Gives 0 to 3, which fits the two bits the packed keys below set aside for it.
int StyleBits(bool bold, bool italic) { return (bold ? 1 : 0) | (italic ? 2 : 0); }

int ClampSize(int size) { return std::clamp(size, MinFontPixelSize, MaxFontPixelSize); }

// Format and control characters (zero-width space, joiners, byte order mark) take no
// room and show nothing when no font has a glyph for them
bool IsInvisible(char32_t cp) {
  int8_t type = u_charType(static_cast<UChar32>(cp));
  return type == U_FORMAT_CHAR || type == U_CONTROL_CHAR;
}

}  // namespace

FontLibrary::FontLibrary(SystemFontResolver& resolver) : resolver_(resolver) {
  // After a failed start every Open returns -1, so text goes without fonts.
  ttfReady_ = TTF_Init() == 0;
}

FontLibrary::~FontLibrary() {
  // The fonts read through streams over the FontFile objects in files_, so they are closed here,
  // before the members are destroyed, and before TTF_Quit.
  for (SharedFont& f : shared_) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

// Equal face lists get the same number, so labels with the same fonts share the caches keyed by
// chain. Fallback faces come last and are not repeated.
int FontLibrary::ChainFor(const Font* font) {
  std::vector<FontFace> faces = LabelFaces(resolver_.gameFontFiles(), font);
  for (const FontFace& face : resolver_.FallbackChain()) {
    if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
  }
  // The map keeps its own copy of the list as key, which leaves faces free to be moved into
  // chains_.
  auto [it, added] = chainIndex_.try_emplace(faces, static_cast<int>(chains_.size()));
  if (added) chains_.push_back(std::move(faces));
  return it->second;
}

// The order is the priority in which glyphs are sought; a face named twice keeps its first place.
std::vector<FontFace> FontLibrary::LabelFaces(const std::vector<std::string>& gameFontFiles, const Font* font) {
  std::vector<FontFace> faces;
  auto add = [&](const FontFace& face) {
    if (face.valid() && std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
  };
  // The language's face first (the Latin one of English over a game's CJK file)
  if (!resolver_.languageFontFile().empty()) add(FontFace::Parse(resolver_.languageFontFile()));
  for (const std::string& file : gameFontFiles) add(FontFace{file, 0});
  // A resolved font that is not built in brings its whole list of paths, a built-in one its single
  // path.
  if (font && font->resolved && !font->isBuiltin()) {
    for (const std::string& path : font->resolvedPaths) add(FontFace::Parse(path));
  } else if (font && font->resolved) {
    add(FontFace::Parse(font->resolvedPath));
  } else if (gameFontFiles.empty()) {
    // The built-in default stands in only when the game brings no font of its own
    add(resolver_.DefaultFace());
  }
  return faces;
}

// Returns an index into fonts_ for one face, size and style, or -1. Both outcomes are remembered,
// so a face that failed is not tried again for the same request.
int FontLibrary::Open(const FontFace& face, int size, bool bold, bool italic) {
  if (!ttfReady_ || !face.valid()) return -1;
  auto key = std::make_tuple(face, size, StyleBits(bold, italic));
  if (auto it = openIndex_.find(key); it != openIndex_.end()) return it->second;
  StyledFace styled = resolver_.StyledVariant(face, bold, italic);
  // The size is not part of this key: 24 and 32 pixels of one face use the same TTF_Font.
  // Synthetic styling is part of it, because it is set on the font itself.
  auto [sharedIt, firstOpen] =
      sharedIndex_.try_emplace({styled.face, StyleBits(styled.syntheticBold, styled.syntheticItalic)}, -1);
  // When opening fails the entry stays at -1, and other sizes of this face fail without touching
  // the file.
  if (firstOpen) {
    std::unique_ptr<FontFile>& file = files_[styled.face.file];
    if (!file) file = std::make_unique<FontFile>(styled.face.file);
    SDL_RWops* stream = file->OpenStream();
    // The argument 1 hands the stream to SDL_ttf, which closes it, also when opening fails.
    TTF_Font* font = stream ? TTF_OpenFontIndexRW(stream, 1, size, styled.face.index) : nullptr;
    // One warning for each file, however many styles or indexes of it fail.
    if (!font && failedFiles_.insert(styled.face.file).second) {
      Warn("fonts: cannot open " + styled.face.file + " (" + TTF_GetError() + "); the next font is used");
    }
    if (font) {
      TTF_SetFontStyle(font,
                       (styled.syntheticBold ? TTF_STYLE_BOLD : 0) | (styled.syntheticItalic ? TTF_STYLE_ITALIC : 0));
      sharedIt->second = static_cast<int>(shared_.size());
      shared_.push_back(SharedFont{font, size});
    }
  }
  int id = -1;
  if (sharedIt->second >= 0) {
    id = static_cast<int>(fonts_.size());
    // Added before Sized is called, since Sized looks the size up by id; removed again if the size
    // cannot be set.
    fonts_.push_back(Opened{sharedIt->second, size, {}, true});
    TTF_Font* font = Sized(id);
    if (!font) {
      fonts_.pop_back();
      id = -1;
    } else {
      Opened& opened = fonts_.back();
      opened.metrics.ascent = TTF_FontAscent(font);
      // SDL_ttf gives the descent as a negative number below the baseline; here it is kept
      // positive, so -5 becomes 5.
      opened.metrics.descent = -TTF_FontDescent(font);
      // Lines must not overlap: ascent 20 and descent 5 with a skip of 23 give 25.
      opened.metrics.lineSkip = std::max(TTF_FontLineSkip(font), opened.metrics.ascent + opened.metrics.descent);
      // FreeType's pair kerning reads only the 'kern' table: without one every look-up is 0
      auto [known, added] = kerningTables_.try_emplace(styled.face, true);
      // When the tables cannot be examined, kerning is assumed and looked up.
      if (added) known->second = SfntHasTable(styled.face.file, styled.face.index, "kern").value_or(true);
      opened.kerning = known->second;
    }
  }
  openIndex_[key] = id;
  return id;
}

// The returned font has this size only until Sized is called for another id sharing it, so use it
// before then.
TTF_Font* FontLibrary::Sized(int fontId) {
  const Opened& opened = fonts_[static_cast<std::size_t>(fontId)];
  SharedFont& shared = shared_[static_cast<std::size_t>(opened.shared)];
  if (shared.size != opened.size) {
    if (TTF_SetFontSize(shared.font, opened.size) != 0) return nullptr;
    shared.size = opened.size;
  }
  return shared.font;
}

int FontLibrary::FontAt(int chain, std::size_t position, int size, bool bold, bool italic) {
  // Style in bits 0 and 1, size from bit 2, chain from bit 32: chain 1 at size 24 in bold gives (1
  // << 32) + 97.
  std::uint64_t key = (static_cast<std::uint64_t>(chain) << 32) | (static_cast<std::uint64_t>(size) << 2) |
                      static_cast<std::uint64_t>(StyleBits(bold, italic));
  std::vector<int>& ids = chainFonts_[key];
  const std::vector<FontFace>& faces = chains_[static_cast<std::size_t>(chain)];
  if (ids.empty()) ids.assign(faces.size(), NotOpenedYet);
  int& id = ids[position];
  // NotOpenedYet differs from the -1 of a failed open, so a failure is not retried here.
  if (id == NotOpenedYet) id = Open(faces[position], size, bold, italic);
  return id;
}

// Takes the first face in the chain that has the glyph. If none has it, the first face that opens
// stands in, then the last resort. An empty result means nothing is to be drawn.
FontLibrary::Glyph FontLibrary::GlyphFont(int chain, char32_t cp, const RichTextStyle& style) {
  const std::size_t faceCount = chains_[static_cast<std::size_t>(chain)].size();
  int size = ClampSize(style.size);
  // The size is left out, since which face has a glyph is decided once for all sizes. The code
  // point fills the low 32 bits, the style starts at bit 32 and the chain at bit 40.
  std::uint64_t key = (static_cast<std::uint64_t>(chain) << 40) |
                      (static_cast<std::uint64_t>(StyleBits(style.bold, style.italic)) << 32) | cp;
  auto it = glyphFace_.find(key);
  if (it == glyphFace_.end()) {
    int found = -1;
    for (std::size_t i = 0; i < faceCount && found < 0; ++i) {
      int id = FontAt(chain, i, size, style.bold, style.italic);
      if (id >= 0 && TTF_GlyphIsProvided32(AnySize(id), cp)) found = static_cast<int>(i);
    }
    // -2 marks a code point to be skipped, while -1 means no face has it and a substitute is used.
    if (found < 0 && IsInvisible(cp)) found = -2;
    it = glyphFace_.emplace(key, found).first;
  }
  if (it->second == -2) return {};
  if (it->second >= 0) {
    int id = FontAt(chain, static_cast<std::size_t>(it->second), size, style.bold, style.italic);
    // The face was chosen at another size perhaps, and may not open at this one; the loop below
    // then finds a substitute.
    if (id >= 0) return {Sized(id), id};
  }
  for (std::size_t i = 0; i < faceCount; ++i) {
    int id = FontAt(chain, i, size, style.bold, style.italic);
    if (id >= 0) return {Sized(id), id};
  }
  if (int id = OpenLastResort(size, style.bold, style.italic); id >= 0) return {Sized(id), id};
  return {};
}

int FontLibrary::OpenLastResort(int size, bool bold, bool italic) {
  if (!ttfReady_) return -1;
  if (!lastResort_) {
    // An invalid face is stored first, so a search that finds nothing is also remembered and
    // neither it nor its warning is repeated.
    lastResort_ = FontFace{};
    for (const FontFace& face : resolver_.AllOutlineFaces()) {
      if (Open(face, size, bold, italic) >= 0) {
        lastResort_ = face;
        break;
      }
    }
    Warn(lastResort_->valid() ? "fonts: none of the fonts asked for opens; text is drawn with " + lastResort_->file
                              : std::string("fonts: no usable font is installed; text is not drawn"));
  }
  return lastResort_->valid() ? Open(*lastResort_, size, bold, italic) : -1;
}

void FontLibrary::Warn(const std::string& text) {
  if (log_) {
    log_->Warning(text);
  } else {
    std::fprintf(stderr, "warning: %s\n", text.c_str());
  }
}

GlyphMeasure FontLibrary::Measure(int chain, char32_t cp, const RichTextStyle& style) {
  Glyph g = GlyphFont(chain, cp, style);
  if (!g.font) {
    // Invisible code points keep the line height of the chain's first font
    Glyph first = GlyphFont(chain, u' ', style);
    if (!first.font) return {};
    const FontMetrics& m = metrics(first.fontId);
    return {0, float(m.ascent), float(m.descent), float(m.lineSkip)};
  }
  // The font id already stands for face, size and style, so the code point is all the key needs
  // besides.
  std::uint64_t key = (static_cast<std::uint64_t>(g.fontId) << 32) | cp;
  if (auto it = measures_.find(key); it != measures_.end()) return it->second;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  // A glyph without metrics counts as zero wide but keeps the font's line height.
  if (TTF_GlyphMetrics32(g.font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
  const FontMetrics& m = metrics(g.fontId);
  GlyphMeasure result{float(advance), float(m.ascent), float(m.descent), float(m.lineSkip)};
  measures_.emplace(key, result);
  return result;
}

float FontLibrary::Kerning(int chain, char32_t left, char32_t right, const RichTextStyle& style) {
  Glyph a = GlyphFont(chain, left, style);
  Glyph b = GlyphFont(chain, right, style);
  // Kerning exists only within one font. Equal ids also mean equal sizes, so looking up the right
  // glyph has not left the shared font at a different size.
  if (!a.font || a.fontId != b.fontId || !fonts_[static_cast<std::size_t>(a.fontId)].kerning) return 0;
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(a.font, left, right));
}

}  // namespace tv
