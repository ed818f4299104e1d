// Every translatable text of a game, with where it is written: the script is
// parsed once more, its lines numbered through the parser's observer
#include <map>
#include <set>
#include <unordered_map>

#include "game/story/script_parser.hpp"
#include "game/translation/translation_ids.hpp"

namespace tovalen {

namespace {

// Script line numbers of each node's lines and choices, as the parse left the
// nodes
class LineNumbers : public ScriptObserver {
 public:
  struct Node {
    std::vector<std::size_t> lines;
    std::vector<std::vector<std::size_t>> choices;
  };

  // Choices come before the dialogue line they belong to: command lines gather their numbers in
  // pendingChoices_, and the next dialogue line takes them all.
  void OnLine(const ScriptLineEvent& e) override {
    switch (e.kind) {
      case ScriptLineKind::Header:
        // A later header of the same id replaces the node
        if (e.node) nodes_[e.node->nodeId] = Node{};
        // Choices still waiting when a new header comes must not attach to the new node's first
        // line.
        pendingChoices_.clear();
        break;
      case ScriptLineKind::Command:
        // A command is known to have added a choice when the parser's pending list has outgrown
        // the numbers recorded so far; other commands leave the list's size alone.
        if (e.pending && e.pending->choices.size() > pendingChoices_.size()) pendingChoices_.push_back(e.number);
        break;
      case ScriptLineKind::Dialogue:
        if (e.node) {
          Node& n = nodes_[e.node->nodeId];
          n.lines.push_back(e.number);
          // Pushed even when there are no choices, so that choices and lines share one index.
          n.choices.push_back(std::move(pendingChoices_));
        }
        // Needed after the move too, since a moved-from vector has no guaranteed content, and it
        // drops the numbers when the line has no node.
        pendingChoices_.clear();
        break;
      case ScriptLineKind::Blank:
      case ScriptLineKind::Comment: break;
    }
  }

  const Node* Find(const std::string& nodeId) const {
    auto it = nodes_.find(nodeId);
    return it == nodes_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<std::string, Node> nodes_;
  std::vector<std::size_t> pendingChoices_;
};

std::string Where(const std::string& file, std::size_t line) {
  return line == 0 ? file : file + ":" + std::to_string(line);
}

// Gives 0 when the number is unknown, which Where turns into the bare file name instead of
// "FILE:LINE".
std::size_t At(const std::vector<std::size_t>* numbers, std::size_t i) {
  return numbers && i < numbers->size() ? (*numbers)[i] : 0;
}

}  // namespace

// Gathers texts in the order lines and choices, names, scene labels. The order matters at the end,
// where the first text of a repeated id is the one kept.
std::vector<TranslatableText> CollectTranslatableTexts(const TranslationSource& source) {
  NodeMap nodes;
  ScriptDefinitions definitions;
  LineNumbers numbers;
  ParseScript(source.scriptText, nodes, &numbers, &definitions);

  std::vector<TranslatableText> out;
  // Speakers as written, in order of their first line, with that line
  std::vector<std::pair<std::string, std::string>> speakers;
  std::set<std::string, std::less<>> speakerSeen;
  for (const auto& entry : nodes) {
    const VNNode& node = entry.value();
    const LineNumbers::Node* lines = numbers.Find(node.nodeId);
    NodeTextIds ids = NodeTextIdsOf(node);
    std::size_t linePosition = 0;
    std::size_t choicePosition = 0;
    for (std::size_t i = 0; i < node.lines.size(); ++i) {
      const std::size_t lineNumber = lines ? At(&lines->lines, i) : 0;
      const LineSpeaker& speaker = node.lines.SpeakerOf(i);
      // Only texts that are listed take a position, while ids stay indexed by line. For the lines
      // "A", "" and "B", B has position 1 but its id is ids.lines[2].
      if (std::string_view text = node.lines.TextOf(i); !text.empty()) {
        out.push_back({ids.lines[i], std::string(text), TextKind::Line, Where(source.scriptFile, lineNumber),
                       speaker.speakerName.empty() ? "narration" : speaker.speakerName, node.nodeId, linePosition++});
      }
      // Outside the text check above, so a speaker whose line has no text is still listed as a
      // name.
      if (!speaker.speakerName.empty() && speakerSeen.insert(speaker.speakerName).second) {
        speakers.emplace_back(speaker.speakerName, Where(source.scriptFile, lineNumber));
      }
      const LineStage* stage = node.lines.StageOf(i);
      if (!stage) continue;
      for (std::size_t k = 0; k < stage->choices.size(); ++k) {
        const VNChoice& c = stage->choices[k];
        if (c.text.empty()) continue;
        // Both the line and the choice index are checked against the recorded numbers, so a
        // mismatch costs only the line number, not the entry.
        const std::size_t choiceLine = lines && i < lines->choices.size() ? At(&lines->choices[i], k) : 0;
        out.push_back({ids.choices[i][k], c.text, TextKind::Choice, Where(source.scriptFile, choiceLine),
                       "choice -> " + c.targetNodeId, node.nodeId, choicePosition++});
      }
    }
  }

  // Names: the characters (the script's @CHAR over the scene's rows), then
  // other speakers
  std::map<std::string, std::pair<std::string, std::string>, std::less<>> characters;  // id -> name, where
  std::vector<std::string> characterOrder;
  // A second entry for the same id replaces the name and its place of origin but keeps its
  // position in characterOrder. A character without a display name goes by its id.
  auto addCharacter = [&](const CharacterEntry& c, std::string where) {
    if (c.characterId.empty()) return;
    std::string name = c.displayName.empty() ? c.characterId : c.displayName;
    if (!characters.contains(c.characterId)) characterOrder.push_back(c.characterId);
    characters[c.characterId] = {std::move(name), std::move(where)};
  };
  // The scene's rows must be added before the script's definitions, since the later call wins.
  if (source.sceneCharacters) {
    for (const CharacterEntry& c : *source.sceneCharacters) addCharacter(c, "the scene's characterEntries");
  }
  for (const CharacterEntry& c : definitions.characters) addCharacter(c, Where(source.scriptFile, c.scriptLine));
  for (const auto& [name, where] : speakers) {
    // Speakers are compared with character ids, not display names, so a speaker written as a known
    // id adds nothing and the character's display name stays.
    if (!characters.contains(name)) {
      characterOrder.push_back(name);
      characters[name] = {name, where};
    }
  }
  for (const std::string& id : characterOrder) {
    const auto& [name, where] = characters[id];
    if (name.empty() || name == source.playerNameToken) continue;
    out.push_back({CharacterNameId(id), name, TextKind::Name, where, "character name", {}, 0});
  }

  if (source.scene) {
    // The returned list is a temporary used only here, so its strings can be moved out.
    for (SceneText& t : SceneTextsOf(*source.scene, source.keepAsWritten)) {
      out.push_back({std::move(t.id), std::move(t.source), TextKind::Scene, std::move(t.path), "scene text", {}, 0});
    }
  }

  // A scene path given twice (an element and a look-alike) keeps its first text
  std::set<std::string, std::less<>> ids;
  // The set is captured by reference because the algorithm may copy the predicate, and all copies
  // must share the ids seen.
  std::erase_if(out, [&ids](const TranslatableText& t) { return !ids.insert(t.id).second; });
  return out;
}

}  // namespace tovalen
