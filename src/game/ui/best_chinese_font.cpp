// The font for labels built in code: the first CJK family the device has, with glyph
// fallback to the later ones, else the built-in font.
#include "engine/core/engine.hpp"
#include "engine/ui/font.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

std::shared_ptr<tv::Font> TovalenRovuvuDE::CreateBestChineseFont() {
  static const std::vector<std::string> Families = {
      "Microsoft YaHei", "SimHei",        "PingFang SC",        "Noto Sans CJK SC", "Noto Sans CJK",
      "Noto Sans SC",    "Droid Sans Fallback", "Source Han Sans SC", "Arial",
  };
  tv::FontResolver* resolver = engine().fonts ? engine().fonts : tv::CurrentFontResolver();
  // A new font object on every call: panel builders share one among their labels
  std::shared_ptr<tv::Font> font = tv::Font::CreateDynamicFontFromOSFont(Families, 24, resolver);
  if (font && font->resolved) return font;
  return tv::Font::GetBuiltin("Arial.ttf", resolver);
}

}  // namespace tovalen
