// The text a label shows: all of it, or while its visibleCharacters reveal a prefix, the
// source as far as it is revealed (honoured markup tags included, taking no step).
//
//   label->text = "这是<color=red>红色</color>"; label->visibleCharacters = 3;
//   tv::ShownText(*label);   // "这是<color=red>红"
#pragma once

#include <string>

namespace tv {

class Text;

std::string ShownText(const Text& label);

}  // namespace tv
