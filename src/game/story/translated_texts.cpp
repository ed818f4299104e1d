// The texts a player sees in the language shown: a story line, a speaker's name, a
// choice and the scene's labels come from the loaded translation where it has them,
// else as written. Ids are the translation library's (game/translation/), so saves,
// seen lines and the history's order never depend on the language.
#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

const std::string& TovalenRovuvuDE::Translated(std::string_view id, const std::string& source) const {
  if (!languages.table) return source;
  // Given with its source: an entry made for another text (an edited name or label) is stale
  const std::string* shown = languages.table->Find(id, source);
  return shown ? *shown : source;
}

const NodeTextIds* TovalenRovuvuDE::CurrentNodeTextIds() {
  if (!languages.table || !currentNode) return nullptr;
  if (languages.idsNode != currentNode || languages.idsNodeId != currentNode->nodeId ||
      languages.ids.lines.size() != currentNode->lines.size()) {
    languages.ids = NodeTextIdsOf(*currentNode);
    languages.idsNode = currentNode;
    languages.idsNodeId = currentNode->nodeId;
  }
  return &languages.ids;
}

const std::string& TovalenRovuvuDE::TranslatedLineText(const VNLine& line) {
  const NodeTextIds* ids = CurrentNodeTextIds();
  if (!ids || currentLineIndex < 0 || currentLineIndex >= static_cast<int>(ids->lines.size())) return line.text;
  return Translated(ids->lines[static_cast<std::size_t>(currentLineIndex)], line.text);
}

const std::string& TovalenRovuvuDE::TranslatedSpeakerName(const VNLine& line, const std::string& source) const {
  if (line.speakerName.empty() || source.empty()) return source;
  return Translated(CharacterNameId(line.speakerName), source);
}

std::vector<VNChoice> TovalenRovuvuDE::TranslatedOfferedChoices(const VNLine& line) {
  const NodeTextIds* ids = CurrentNodeTextIds();
  const std::vector<std::string>* choiceIds =
      ids && currentLineIndex >= 0 && currentLineIndex < static_cast<int>(ids->choices.size())
          ? &ids->choices[static_cast<std::size_t>(currentLineIndex)]
          : nullptr;
  std::vector<VNChoice> offered;
  for (std::size_t k = 0; k < line.choices.size(); ++k) {
    const VNChoice& choice = line.choices[k];
    if (choice.condition && !choice.condition->Holds(variables)) continue;
    offered.push_back(choice);
    if (choiceIds && k < choiceIds->size()) offered.back().text = Translated((*choiceIds)[k], choice.text);
  }
  return offered;
}

void TovalenRovuvuDE::ShowSceneTextsInLanguage() {
  for (SceneLabel& s : languages.sceneLabels) {
    if (!s.label || s.label->text != s.shown) continue;
    s.shown = Translated(s.id, s.source);
    s.label->text = s.shown;
  }
}

}  // namespace tovalen
