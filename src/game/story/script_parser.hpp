// The story-script parser: turns the whole script text into nodes in one pass.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   NodeMap nodes;                       // cleared by the caller
//   ParseScript(text, nodes);
//   for (const auto& e : nodes) ids.push_back(e.key);   // in the order the script defined them
//
// The format accepts every input; what the parser cannot use it ignores. Lines end at
// LF, CRLF or a lone CR; each line is trimmed of Unicode white space before any test.
// Keywords ("#NODE", the "@" commands, "NEXT") match in any ASCII letter case.
//
// Tools that need to know how each line was read (the author tools' checker) pass a
// ScriptObserver; the parse itself and its result are the same with or without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/story/story_commands.hpp"
#include "game/story/story_model.hpp"

namespace tovalen {

// How the parser classified one line
enum class ScriptLineKind : std::uint8_t { Blank, Comment, Header, Command, Dialogue };

// One line as the parser read it, reported after the line was handled
struct ScriptLineEvent {
  std::size_t number = 0;  // 1-based; every LF, CRLF or lone CR ends a line
  std::string_view text;   // the trimmed line
  ScriptLineKind kind = ScriptLineKind::Blank;
  CommandKeyword keyword = CommandKeyword::Unknown;  // commands only
  bool openedPrologue = false;    // the automatic node "prologue" was opened for this line
  bool droppedPending = false;    // headers: commands waiting for a dialogue line were lost
  const VNNode* node = nullptr;   // the current node after the line; null before any node
  const ScriptDefinitions* definitions = nullptr;  // the story-wide definitions so far
  const VNLine* pending = nullptr;  // the pending line after the line
  bool hasPending = false;          // whether a command has put something into it
};

// Receives every line of a parse in order, then the end. Pointers in an event are valid
// during the call only (a later header with the same id replaces the node).
class ScriptObserver {
 public:
  virtual ~ScriptObserver() = default;
  virtual void OnLine(const ScriptLineEvent& event) = 0;
  // The end of the text: `lineCount` lines were read; `droppedPending` as for a header
  virtual void OnEnd(std::size_t lineCount, bool droppedPending) {}
};

// Parses the script and adds its nodes to `nodes` and its story-wide definitions (@CHAR)
// to `definitions` when given; `observer`, when given, hears every line
void ParseScript(std::string_view txt, NodeMap& nodes, ScriptObserver* observer = nullptr,
                 ScriptDefinitions* definitions = nullptr);

// A node from a header line ("#NODE id | title | NEXT id")
VNNode ParseNode(std::string_view line);

// Applies one "@" command line to the current node or the pending line through the
// command table; returns the keyword it matched
CommandKeyword ParseCommand(std::string_view line, VNNode& node, VNLine& pending, bool& hasPending);
CommandKeyword ParseCommand(std::string_view line, CommandTarget& target);

// A choice from its text and the part after "->": the target, and after " if " a condition
VNChoice ParseChoice(std::string_view text, std::string_view targetPart);

// Fills the speaker fields and the text of `d` from one dialogue line
void ParseDialogue(std::string_view raw, VNLine& d);

// Trims Unicode white space (tab, no-break space, ideographic space, ...) from both ends
std::string_view TrimScriptText(std::string_view s);

}  // namespace tovalen
