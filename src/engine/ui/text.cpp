/*
 * Copies a label by assigning its settings one by one to a new Text. The font is a shared pointer,
 * so both labels use the same Font object.
 */
#include "engine/ui/text.hpp"

#include "engine/ui/font.hpp"

namespace tv {

std::unique_ptr<Component> Text::Clone() const {
  auto c = std::make_unique<Text>();
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->text = text;
  c->font = font;
  c->fontSize = fontSize;
  c->alignment = alignment;
  c->supportRichText = supportRichText;
  c->horizontalOverflow = horizontalOverflow;
  c->verticalOverflow = verticalOverflow;
  c->lineSpacing = lineSpacing;
  c->visibleCharacters = visibleCharacters;
  return c;
}

}  // namespace tv
