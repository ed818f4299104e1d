/*
 * Cuts a label's source text down to its revealed part.
 */
#include "engine/ui/shown_text.hpp"

#include "engine/text/rich_text.hpp"
#include "engine/ui/text.hpp"

namespace tv {

std::string ShownText(const Text& label) {
  if (label.visibleCharacters < 0) return label.text;
  // The count is in visible UTF-16 units, while substr needs source bytes.
  return label.text.substr(0, SourcePrefixOfVisible(label.text, label.visibleCharacters, label.supportRichText));
}

}  // namespace tv
