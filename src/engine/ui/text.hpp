// Text label: a UTF-8 text drawn with a font in the element's rectangle.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto* label = el->AddComponent<tv::Text>();
//   label->font = font; label->fontSize = 24;
//   label->alignment = tv::TextAnchor::MiddleCenter; label->text = "开始";
//
// Wrapping and overflow are honoured by the back end: Wrap breaks lines at the
// rectangle's width; vertical Overflow draws lines beyond the rectangle, Truncate cuts
// them. With supportRichText the back end interprets inline markup. visibleCharacters
// reveals a prefix of the laid-out text (a typewriter) without laying it out again.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/text_anchor.hpp"

namespace tv {

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
 public:
  Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

  std::string text;
  std::shared_ptr<Font> font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  // 0 or more: only the first N UTF-16 units of the visible text (markup removed) are
  // drawn, each where the whole text's layout puts it, so a typing line never moves;
  // negative: all of it
  int visibleCharacters = -1;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
};

}  // namespace tv
