// The languages of a game: the scene's font rows per language and the runtime state of
// the language shown. Plain data; the operations are the story component's
// (shell/language_settings.cpp).
//
//   story.SetLanguage("en");        // languages.current == "en", kept in the store
//   story.languages.offered;        // {"zh", "en"}: the source first, then translations
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.hpp"

namespace tv {
class Element;
}  // namespace tv

namespace tovalen {

// A language's fonts: the families its texts are drawn with, the first the device has
// ahead of every label's own (a game's font file counts by its family name)
struct LanguageFontEntry {
  std::string language;  // a tag: "en", "ja"
  std::vector<std::string> families;

  friend bool operator==(const LanguageFontEntry&, const LanguageFontEntry&) = default;
};

struct LanguageState {
  std::string current;               // the language shown (a tag)
  std::vector<std::string> offered;  // the source language first, then each translation found
  tv::Handle<tv::Element> row;       // the settings panel's "LanguageRow"
};

}  // namespace tovalen
