// Font resolution through fontconfig: operating-system family names and built-in font
// names to font files, plus the system fallback chain used for glyphs a font lacks.
//
//   tv::FontConfigResolver resolver;
//   tv::SetCurrentFontResolver(&resolver); engine.fonts = &resolver;
//   std::string path = resolver.ResolveFamily("WenQuanYi Micro Hei");   // "" when absent
//   for (const tv::FontFace& face : resolver.FallbackChain()) ...      // CJK, Latin, emoji
//
// A family resolves only when the device has a font of that family (any of its names,
// ignoring case); fontconfig's nearest substitute does not count, so a family list falls
// through to the next name as on a phone. Built-in names ("Arial.ttf") always resolve
// while the system has any outline font. Paths name a face inside a collection as
// "file#index" when the index is not 0 (see FontFace::Parse).
//
// Fontconfig loads its configuration on a thread of its own from the constructor on; the
// first query waits for it (see WaitUntilLoaded).
//
// The browser build has no fontconfig and no fonts of the device: there the same class
// resolves families among the font files of one folder (TOVALEN_FONT_DIR, by default the
// game's resources/Fonts), and the fallback chain is those files in name order
// (font_resolver_web.cpp).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/ui/font.hpp"

namespace tv {

struct FontFace {
  std::string file;
  int index = 0;

  // "file" or "file#index"
  static FontFace Parse(const std::string& path);
  std::string ToPath() const;
  bool valid() const { return !file.empty(); }
  friend bool operator==(const FontFace&, const FontFace&) = default;
  // Spelled out: the browser build's C++ library has no three-way comparison of strings
  friend bool operator<(const FontFace& a, const FontFace& b) {
    return std::tie(a.file, a.index) < std::tie(b.file, b.index);
  }
};

// Family names compare as fontconfig does: ASCII case and spaces ignored
std::string FoldFamily(std::string_view name);

// A face for drawing a style: the file to open and the styling SDL_ttf must synthesise
struct StyledFace {
  FontFace face;
  bool syntheticBold = false;
  bool syntheticItalic = false;
};

class FontConfigResolver : public FontResolver {
 public:
  FontConfigResolver();
  ~FontConfigResolver() override;
  FontConfigResolver(const FontConfigResolver&) = delete;
  FontConfigResolver& operator=(const FontConfigResolver&) = delete;

  // FontResolver
  std::string ResolveFamily(const std::string& family) override;
  std::string ResolveBuiltin(const std::string& name) override;

  // Faces tried, in order, for code points the requested fonts lack: a CJK font, a Latin
  // sans-serif, an emoji font (each only when installed)
  const std::vector<FontFace>& FallbackChain();
  // The face to use when nothing at all was requested (the built-in default)
  FontFace DefaultFace();
  // Every installed outline font, those with Chinese first: the last resort when no face
  // of a chain opens (a damaged file, an empty font configuration)
  std::vector<FontFace> AllOutlineFaces();
  // The bold/italic face of the same family, or the face itself with synthetic styling
  StyledFace StyledVariant(const FontFace& regular, bool bold, bool italic);

 private:
  // Fontconfig reads its configuration and font caches (a few milliseconds) on a thread
  // started by the constructor, while the caller goes on with what needs no font; every
  // query waits for it first. Nothing else in the process calls fontconfig meanwhile, and
  // the thread writes only the members it fills before the first query reads them.
  void WaitUntilLoaded();
  std::thread loader_;
  // Every family name of every installed font, folded, and the fallback chain: read once,
  // on the loading thread when there is one (desktop only)
  const std::set<std::string>& InstalledFamilies();
  const std::vector<FontFace>& BuildFallbackChain();
  std::set<std::string> installedFamilies_;
  bool installedFamiliesRead_ = false;

  std::map<std::string, std::string> familyCache_;
  std::map<std::string, std::string> builtinCache_;
  std::map<std::pair<FontFace, int>, StyledFace> styleCache_;
  std::vector<FontFace> chain_;
  bool chainBuilt_ = false;
  // The browser build's fonts: each file with its family name, folded
  std::vector<std::pair<FontFace, std::string>> folderFaces_;
};

}  // namespace tv
