// Go to definition and find references: a node id leads to its header, a character to
// its @CHAR lines and its rows in the scene, a variable to the @SETs that set it.
#include <filesystem>

#include "app/author/lsp/features.hpp"
#include "app/author/lsp/file_uri.hpp"
#include "app/author/lsp/json_locate.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen::app::lsp {

namespace {

nlohmann::json Location(const std::string& uri, const Range& r) { return {{"uri", uri}, {"range", ToJson(r)}}; }

nlohmann::json TokenLocation(const ScriptState& state, const ScriptToken& t) {
  return Location(state.doc->uri, state.doc->lines.RangeOf(t.line, t.begin, t.end));
}

// The portrait rows of a character in the game's scene file
std::vector<nlohmann::json> CharacterRows(const ScriptState& state, const std::string& id) {
  std::vector<nlohmann::json> out;
  if (!state.game || !state.docs) return out;
  SceneText scene = ReadSceneText(*state.game, *state.docs);
  LineIndex lines(scene.text);
  const std::string uri = UriFromPath(scene.path);
  const std::size_t quoted = nlohmann::json(id).dump().size();
  for (std::size_t at : FindJsonMembers(scene.text, "characterId", id)) {
    out.push_back(Location(uri, Range{lines.PositionOf(at), lines.PositionOf(at + quoted)}));
  }
  return out;
}

}  // namespace

SceneText ReadSceneText(const GameFolder& game, const DocumentStore& docs) {
  SceneText scene{game.sceneFile, {}};
  if (const Document* open = docs.FindPath(scene.path)) {
    scene.text = open->text;
  } else {
    std::string error;
    tv::ReadWholeFile(scene.path, &scene.text, &error);
  }
  return scene;
}

nlohmann::json DefinitionAt(const ScriptState& state, Position p) {
  const ScriptToken* t = state.index.At(p, state.doc->lines);
  if (!t) return nullptr;
  nlohmann::json out = nlohmann::json::array();
  if (t->IsNode()) {
    // The header whose block is the node (a later header of the same id replaces earlier ones)
    const NodeBlock* block = state.index.analysis.BlockOf(t->name);
    for (const ScriptToken& d : state.index.tokens) {
      if (d.kind == TokenKind::NodeDefinition && d.name == t->name && block &&
          static_cast<std::size_t>(d.line + 1) == block->header) {
        out.push_back(TokenLocation(state, d));
      }
    }
  } else if (t->IsVariable()) {
    for (const ScriptToken& d : state.index.tokens) {
      if (d.kind == TokenKind::VariableSet && d.name == t->name) out.push_back(TokenLocation(state, d));
    }
  } else if (t->IsCharacter() || t->kind == TokenKind::Expression) {
    // The script's @CHAR lines, then the scene's rows (characterEntries, portraitEntries)
    const std::string& id = t->kind == TokenKind::Expression ? t->character : t->name;
    for (const ScriptToken& d : state.index.tokens) {
      if (d.kind == TokenKind::CharacterDefinition && d.name == id) out.push_back(TokenLocation(state, d));
    }
    for (nlohmann::json& row : CharacterRows(state, id)) out.push_back(std::move(row));
  }
  if (out.empty()) return nullptr;
  return out;
}

nlohmann::json ReferencesAt(const ScriptState& state, Position p, bool includeDeclaration) {
  const ScriptToken* t = state.index.At(p, state.doc->lines);
  if (!t) return nullptr;
  nlohmann::json out = nlohmann::json::array();
  for (const ScriptToken& u : state.index.tokens) {
    if (!u.SameName(*t)) continue;
    const bool declaration = u.kind == TokenKind::NodeDefinition || u.kind == TokenKind::VariableSet ||
                             u.kind == TokenKind::CharacterDefinition;
    if (declaration && !includeDeclaration) continue;
    out.push_back(TokenLocation(state, u));
  }
  if (includeDeclaration && t->IsCharacter()) {
    for (nlohmann::json& row : CharacterRows(state, t->name)) out.push_back(std::move(row));
  }
  return out;
}

}  // namespace tovalen::app::lsp
