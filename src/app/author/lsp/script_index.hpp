// Where the names of a story script stand: node ids where they are defined and where
// they are named, characters and their expressions, variables, and the resource ids of
// backgrounds and audio, each with its place on its line. Built from the parser's own
// reading (StoryAnalysis), so a token is what the game reads, not a guess.
//
//   ScriptIndex index = BuildScriptIndex(text, lines, "prologue");
//   const ScriptToken* t = index.At({line, character});    // the name under the cursor
//   for (const ScriptToken& u : index.tokens) if (u.SameName(*t)) ...
//
// Token places are byte offsets within their line (LineIndex::RangeOf makes them
// protocol ranges).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/author/lsp/text_positions.hpp"
#include "app/author/story_analysis.hpp"

namespace tovalen::app::lsp {

enum class TokenKind {
  NodeDefinition,  // the id of a "#NODE" header
  NodeReference,   // NEXT, @NEXT, @JUMP, @IF, @CALL and choice targets
  CharacterDefinition,  // the id an @CHAR defines
  Character,       // a speaker id (in brackets, or the bare speaker), an @SHOW/@HIDE id
  Expression,      // the expression in a speaker's brackets (of `character`)
  VariableSet,     // the name an @SET sets
  VariableRead,    // a name read by a condition or shown with {NAME}
  Background,      // the id of an @BG
  Audio,           // the id of @BGM, @AMB, @SFX, @VOICE
};

struct ScriptToken {
  TokenKind kind = TokenKind::NodeReference;
  std::string name;
  int line = 0;            // protocol line (parser line - 1)
  std::size_t begin = 0;   // bytes within the line
  std::size_t end = 0;
  std::string character;   // Expression: whose
  CommandKeyword keyword = CommandKeyword::Unknown;  // the command it stands in, if any

  bool IsNode() const { return kind == TokenKind::NodeDefinition || kind == TokenKind::NodeReference; }
  bool IsVariable() const { return kind == TokenKind::VariableSet || kind == TokenKind::VariableRead; }
  bool IsCharacter() const { return kind == TokenKind::CharacterDefinition || kind == TokenKind::Character; }
  // Names the same thing: a node, a character, a variable or a resource id
  bool SameName(const ScriptToken& other) const;
};

struct ScriptIndex {
  std::shared_ptr<const std::string> text;  // the analysis reads its lines where they lie in it
  StoryAnalysis analysis;
  std::vector<ScriptToken> tokens;  // in line order

  const ScriptToken* At(Position p, const LineIndex& lines) const;
};

ScriptIndex BuildScriptIndex(std::string_view text, const LineIndex& lines, const std::string& startNodeId);

// The byte offset of a trimmed line within its raw line
std::size_t TrimmedOffset(std::string_view rawLine);

}  // namespace tovalen::app::lsp
