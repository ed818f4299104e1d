// The stable id of every text a player sees that a translation may replace:
// story lines, choices, character names and the scene's own labels. The game
// and `tovalen translate` compute ids here only, so a translation file always
// keys what the game looks up.
//
//   NodeTextIds ids = NodeTextIdsOf(node);              // once per node
//   table.Find(ids.lines[lineIndex]);                   // "ch01:1c2b3a4f", "ch01:1c2b3a4f:2"
//   table.Find(ids.choices[lineIndex][k]);              // "ch01:choice:9e3d0a11"
//   table.Find(CharacterNameId("zhixia"));              // "character:zhixia"
//   for (const SceneText& t : SceneTextsOf(scene, privacyRoot)) table.Find(t.id, t.source);
//
// Ids (ASCII apart from the node ids and names they hold):
//   line    <nodeId>:<hash>               hash: 8 lowercase hex digits of FNV-1a 32 of the text
//           <nodeId>:<hash>:<n>           the n-th (n >= 2) line of that text in the node
//   choice  <nodeId>:choice:<hash>[:<n>]  the same over the node's choices
//   name    character:<id>                a character's id, or the speaker as written in lines
//   scene   scene:<element path>          the path notation of `tovalen run` (NAME, NAME/Child,
//                                         NAME/#2), from the nearest element of a unique name
// A line's id depends only on its node, its text and the same texts before it
// in the node, so lines inserted, moved or edited elsewhere leave it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/story/story_model.hpp"

namespace tv {
class Element;
class Scene;
}  // namespace tv

namespace tovalen {

// Ids of one node's texts
struct NodeTextIds {
  std::vector<std::string> lines;                 // by line index (empty texts too)
  std::vector<std::vector<std::string>> choices;  // by line index, then choice index
};
NodeTextIds NodeTextIdsOf(const VNNode& node);

// 8 lowercase hex digits of the text's FNV-1a 32 hash
std::string TextHash(std::string_view text);
std::string CharacterNameId(std::string_view characterId);
std::string SceneTextId(std::string_view elementPath);

// What an id names, read back from the id alone
enum class TextKind : std::uint8_t { Line, Choice, Name, Scene };
struct TextIdParts {
  TextKind kind = TextKind::Line;
  std::string node;  // lines and choices: the node id
};
std::optional<TextIdParts> ParseTextId(std::string_view id);
const char* TextKindName(TextKind kind);  // "line", "choice", "name", "scene text"

// A player-visible label of the scene (a Text component with a letter in it)
struct SceneText {
  std::string id;
  std::string path;  // the element path
  std::string source;
  tv::Element* element = nullptr;
};
// Depth first, in scene order; nothing under `keepAsWritten` (texts that must
// stay in their language, such as the privacy panel's)
std::vector<SceneText> SceneTextsOf(const tv::Scene& scene, const tv::Element* keepAsWritten = nullptr);

// Every translatable text of a game, for the translation file and lint
struct TranslatableText {
  std::string id;
  std::string source;
  TextKind kind = TextKind::Line;
  std::string where;         // "FILE:LINE" of the script; a scene text's element path
  std::string comment;       // for the translator: who speaks, where a choice leads
  std::string node;          // lines and choices: the node id
  std::size_t position = 0;  // lines and choices: index among the node's texts of the kind
};

struct TranslationSource {
  std::string_view scriptText;
  std::string scriptFile;                                        // for `where`
  const std::vector<CharacterEntry>* sceneCharacters = nullptr;  // the scene's characterEntries
  const tv::Scene* scene = nullptr;
  const tv::Element* keepAsWritten = nullptr;  // see SceneTextsOf
  std::string_view playerNameToken;            // a name that is only the token is not listed
};
// Lines and choices node by node in script order, then names, then scene texts.
// Empty texts are left out; every id appears once.
std::vector<TranslatableText> CollectTranslatableTexts(const TranslationSource& source);

}  // namespace tovalen
