// The device's fonts: operating-system family names and built-in font names to font files,
// plus the fallback chain used for glyphs a font lacks. Two resolvers implement it: the
// fontconfig one of a Linux desktop (desktop/fontconfig_resolver.hpp) and one that knows
// only the font files of a folder (common/font_folder_resolver.hpp: the browser, Android).
// platform::MakeSystemFontResolver gives this platform's.
//
//   std::unique_ptr<tv::SystemFontResolver> resolver = tv::platform::MakeSystemFontResolver();
//   tv::SetCurrentFontResolver(resolver.get()); engine.fonts = resolver.get();
//   std::string path = resolver->ResolveFamily("WenQuanYi Micro Hei");   // "" when absent
//   for (const tv::FontFace& face : resolver->FallbackChain()) ...       // CJK, Latin, emoji
//
// A family resolves only when the device has a font of that family (any of its names,
// ignoring case); a nearest substitute does not count, so a family list falls through to
// the next name as on a phone. Built-in names ("Arial.ttf") always resolve while the
// device has any outline font. Paths name a face inside a collection as "file#index" when
// the index is not 0 (see FontFace::Parse).
#pragma once

#include <string>
#include <string_view>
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

class SystemFontResolver : public FontResolver {
 public:
  // Faces tried, in order, for code points the requested fonts lack: a CJK font, a Latin
  // sans-serif, an emoji font (each only when installed)
  virtual const std::vector<FontFace>& FallbackChain() = 0;
  // The face to use when nothing at all was requested (the built-in default)
  FontFace DefaultFace() { return FontFace::Parse(ResolveBuiltin("Arial.ttf")); }
  // Every installed outline font, those with Chinese first: the last resort when no face
  // of a chain opens (a damaged file, an empty font configuration)
  virtual std::vector<FontFace> AllOutlineFaces() = 0;
  // The bold/italic face of the same family, or the face itself with synthetic styling
  virtual StyledFace StyledVariant(const FontFace& regular, bool bold, bool italic) = 0;
};

}  // namespace tv
