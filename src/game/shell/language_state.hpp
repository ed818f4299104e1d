// The languages of a game: the scene's font rows per language and the runtime state of
// the language shown. Plain data; the operations are the story component's
// (shell/language_settings.cpp).
//
//   story.SetLanguage("en");        // languages.current == "en", kept in the store
//   story.languages.offered;        // {"zh", "en"}: the source first, then translations
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/translation/translation_ids.hpp"
#include "game/translation/translation_table.hpp"

namespace tv {
class Element;
class Text;
}  // namespace tv

namespace tovalen {

// A language's fonts: the families its texts are drawn with, the first the device has
// ahead of every label's own (a game's font file counts by its family name)
struct LanguageFontEntry {
  std::string language;  // a tag: "en", "ja"
  std::vector<std::string> families;

  friend bool operator==(const LanguageFontEntry&, const LanguageFontEntry&) = default;
};

// A label of the scene as written, and what the language shown put in it
struct SceneLabel {
  tv::Handle<tv::Text> label;
  std::string id;
  std::string source;
  std::string shown;  // a label the game wrote since keeps what the game wrote
};

struct LanguageState {
  std::string current;               // the language shown (a tag)
  std::vector<std::string> offered;  // the source language first, then each translation found
  tv::Handle<tv::Element> row;       // the settings panel's "LanguageRow"
  // The translation of `current`; none for the source language
  std::optional<TranslationTable> table;
  // The ids of the texts of the node shown last (made only while a translation is shown)
  const VNNode* idsNode = nullptr;
  std::string idsNodeId;
  NodeTextIds ids;
  // The scene's labels as they were at creation (only when the game has a translation)
  std::vector<SceneLabel> sceneLabels;
};

}  // namespace tovalen
