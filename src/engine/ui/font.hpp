// Font requests of the UI layer: a dynamic font from an ordered list of operating-system
// family names, or a built-in font by name. The model only records the request and what
// it resolved to; glyph fallback and rasterising belong to the back end.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto font = tv::Font::CreateDynamicFontFromOSFont({"Noto Sans CJK SC", "Arial"}, 24);
//   if (!font->resolved) font = tv::Font::GetBuiltin("Arial.ttf");
//   label->font = font;
//
// Resolution goes through the current FontResolver (set by the back end with
// SetCurrentFontResolver; Engine::fonts points at the same service). Without one a Font
// is still made, with resolved false. Fonts are shared by reference (std::shared_ptr).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// Engine service that maps font names onto font files
class FontResolver {
 public:
  virtual ~FontResolver() = default;
  // Path of a font file for an operating-system family name, or empty when the device
  // has no such family
  virtual std::string ResolveFamily(const std::string& family) = 0;
  // Path of the font file that stands for a built-in font name ("Arial.ttf"), or empty
  virtual std::string ResolveBuiltin(const std::string& name) = 0;

  // Font files of the game itself (engine/assets/game_fonts.hpp): drawn before every
  // label's own families and the system's fallback faces
  void SetGameFontFiles(std::vector<std::string> files) { gameFontFiles_ = std::move(files); }
  const std::vector<std::string>& gameFontFiles() const { return gameFontFiles_; }

  // The language the labels are written in (a BCP 47 tag; empty: Chinese), whose rules
  // break their lines, and the first of its families the device has (a Latin face for
  // English), drawn ahead of the game's files and every label's own families
  void SetTextLanguage(std::string tag, const std::vector<std::string>& families);
  // The same as another resolver's (a second resolver drawing the same game)
  void CopyTextLanguage(const FontResolver& other) {
    textLanguage_ = other.textLanguage_;
    languageFontFile_ = other.languageFontFile_;
  }
  const std::string& textLanguage() const { return textLanguage_; }
  const std::string& languageFontFile() const { return languageFontFile_; }

 private:
  std::vector<std::string> gameFontFiles_;
  std::string textLanguage_;
  std::string languageFontFile_;
};

// The resolver used by the Font factories; null until a back end sets one
void SetCurrentFontResolver(FontResolver* resolver);
FontResolver* CurrentFontResolver();

class Font {
 public:
  // Always returns a font. resolved is true when at least one family was found; the
  // first family found gives resolvedPath, every found family (in list order) is in
  // resolvedPaths so the back end can take missing glyphs from the later ones.
  static std::shared_ptr<Font> CreateDynamicFontFromOSFont(std::vector<std::string> families, int size);
  static std::shared_ptr<Font> CreateDynamicFontFromOSFont(std::vector<std::string> families, int size,
                                                           FontResolver* resolver);
  // A built-in font by name; always returns a font (resolved false when no file stands for it)
  static std::shared_ptr<Font> GetBuiltin(std::string name);
  static std::shared_ptr<Font> GetBuiltin(std::string name, FontResolver* resolver);

  // Request
  std::vector<std::string> families;  // empty for a built-in font
  std::string builtinName;            // empty for a dynamic font
  int size = 14;                      // nominal size; every label sets its own size

  // Resolution
  bool resolved = false;
  std::string resolvedPath;
  std::vector<std::string> resolvedPaths;

  bool isBuiltin() const { return !builtinName.empty(); }
};

}  // namespace tv
