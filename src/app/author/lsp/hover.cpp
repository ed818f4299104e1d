// Hover: what a name resolves to. A background or audio id shows the file the game
// would load (and a picture's size, from its header); a character its portrait; a node
// its title and lines.
#include <filesystem>

#include "app/author/lsp/features.hpp"
#include "engine/assets/image_header.hpp"
#include "engine/assets/resource_loader.hpp"
#include "engine/core/engine.hpp"
#include "engine/text/utf8.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app::lsp {

namespace {

std::string Code(const std::string& s) { return "`" + s + "`"; }

// The picture's file and size, as far as they are known
std::string Picture(const tv::Sprite& sprite, const tv::ResourceLoader& resources) {
  const tv::Texture* texture = sprite.texture.get();
  if (!texture) return "a picture made in code";
  std::string file = texture->filePath();
  // Formats decoded at once keep no file name: found again by the id
  if (file.empty() && !texture->path.empty()) {
    // The id is looked up among the resources; if that fails too, the hover names the resource
    // instead of a file.
    if (auto path = resources.ImageFilePath(texture->path)) file = path->string();
  }
  int w = texture->width(), h = texture->height();
  // The texture's own size stands in when there is no file to read a header from.
  if (!file.empty()) tv::ReadImageSize(file, &w, &h);
  std::string out = file.empty() ? "resource " + Code(texture->path) : Code(file);
  return out + " (" + std::to_string(w) + "×" + std::to_string(h) + " pixels)";
}

std::string BackgroundHover(TovalenRovuvuDE& story, const std::string& id) {
  // Asks the story itself to resolve the id, so the hover follows the game's own lookup instead of
  // repeating its rules.
  std::shared_ptr<tv::Sprite> sprite = story.ResolveBackgroundSprite(id);
  if (!sprite) return "**background** " + Code(id) + ": resolves to no picture; the game shows a flat colour";
  std::string how = story.backgroundCache.contains(id)
                        ? "registered"
                        : "keyword guess " + Code(TovalenRovuvuDE::GuessBackgroundResourcePath(id));
  return "**background** " + Code(id) + " (" + how + ")\n\n" + Picture(*sprite, *story.engine().resources);
}

std::string AudioHover(TovalenRovuvuDE& story, const std::string& id) {
  std::shared_ptr<tv::AudioClip> clip = story.GetAudioClip(id);
  if (!clip) return "**audio** " + Code(id) + ": no clip (no registry row, no Audio/" + id + ")";
  // The clip's file is preferred; its resource path is shown when no file is recorded.
  return "**audio** " + Code(id) + "\n\n" + (clip->filePath.empty() ? "resource " + Code(clip->path) : Code(clip->filePath));
}

// The character (the script's last @CHAR of the id, else the scene's row) and its portrait
std::string CharacterHover(const ScriptState& state, const TovalenRovuvuDE& story, const std::string& id,
                           const std::string& expression) {
  const CharacterEntry* character = nullptr;
  // No break here, so the last matching definition wins: if the script defines an id twice, the
  // second supplies the name and portrait. The scene's rows below are used only when the script
  // has none, and there the first match wins.
  for (const CharacterEntry& c : state.index.analysis.definitions.characters) {
    if (c.characterId == id) character = &c;
  }
  for (const CharacterEntry& c : story.characterEntries) {
    if (!character && c.characterId == id) character = &c;
  }
  // A character without a portrait id, or one defined nowhere, is looked up by its own id.
  const std::string portrait = character && !character->portraitId.empty() ? character->portraitId : id;
  std::shared_ptr<tv::Sprite> sprite = story.PortraitSprite(portrait, expression);
  std::string what = "**character** " + Code(id) + (expression.empty() ? "" : " · " + Code(expression));
  if (character && !character->displayName.empty()) what += " · " + character->displayName;
  // The portrait is named only when it differs from the character's id, as it would repeat it
  // otherwise.
  if (portrait != id) what += ", portrait " + Code(portrait);
  if (!sprite) return what + ": no portrait";
  return what + "\n\n" + Picture(*sprite, *story.engine().resources);
}

std::string NodeHover(const ScriptState& state, const std::string& id) {
  // Reads the script's analysis and not the loaded game, so node hovers work without a game and
  // follow the analysed text.
  const VNNode* node = state.index.analysis.nodes.Find(id);
  if (!node) return "**node** " + Code(id) + ": no node has this id; the first node starts instead";
  std::string out = "**node** " + Code(id);
  // A title equal to the id is left out, since the id is already shown.
  if (!node->title.empty() && node->title != id) out += " · " + node->title;
  out += "\n\n" + std::to_string(node->lines.size()) + (node->lines.size() == 1 ? " line" : " lines");
  if (!node->nextNodeId.empty()) out += ", then " + Code(node->nextNodeId);
  return out;
}

}  // namespace

nlohmann::json HoverAt(const ScriptState& state, Position p) {
  const ScriptToken* t = state.index.At(p, state.doc->lines);
  // A null result is the protocol's answer for nothing to show at this position.
  if (!t) return nullptr;
  // Null when the script has no game folder or its scene did not load. Backgrounds, audio and
  // characters then leave text empty and the hover is null, while nodes and variables still
  // answer. The pointer is borrowed from state.game, so it must not be kept past a reload.
  TovalenRovuvuDE* story = state.game && state.game->game ? state.game->game->session.story : nullptr;
  std::string text;
  switch (t->kind) {
    case TokenKind::NodeDefinition:
    case TokenKind::NodeReference:
      text = NodeHover(state, t->name);
      break;
    case TokenKind::Background:
      if (story) text = BackgroundHover(*story, t->name);
      break;
    case TokenKind::Audio:
      if (story) text = AudioHover(*story, t->name);
      break;
    case TokenKind::CharacterDefinition:
    case TokenKind::Character:
      if (story) text = CharacterHover(state, *story, t->name, "");
      break;
    case TokenKind::Expression:
      // For an expression, the token's name is the expression and its character field says whose
      // it is, so the arguments differ from the case above.
      if (story) text = CharacterHover(state, *story, t->character, t->name);
      break;
    case TokenKind::VariableSet:
    case TokenKind::VariableRead:
      text = "**variable** " + Code(t->name);
      break;
  }
  if (text.empty()) return nullptr;
  // The range covers the whole token, so the editor can tie the hover to the full name and not
  // just the character under the pointer.
  return {{"contents", {{"kind", "markdown"}, {"value", text}}},
          {"range", ToJson(state.doc->lines.RangeOf(t->line, t->begin, t->end))}};
}

}  // namespace tovalen::app::lsp
