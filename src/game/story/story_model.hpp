// The parsed story: nodes of lines, lines with their stage changes and choices.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   NodeMap nodes;
//   ParseScript("#NODE a\n林：你好", nodes);
//   VNLine l = nodes.Find("a")->lines[0];   // speakerName "林", text "你好"
//
// Plain records, created by the parser (and the fallback story) and never changed
// afterwards. The player-name placeholder stays in the texts; playback replaces it.
// A node keeps its lines compactly (line_list.hpp); reading one yields a whole VNLine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/story/line_list.hpp"
#include "game/story/ordered_map.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen {

// A command that runs where it stands in its node: before the line `beforeLine`, or
// after the last line when it equals the node's line count.
//   Set, Jump, If (-> node): @SET, @JUMP, @IF
//   Stage: stage changes that could not wait for a line (before @WAIT or a block's edge)
//   Wait: @WAIT; Window: @WINDOW; Call, Return: @CALL, @RETURN; Ending: @ENDING
//   Block: an @IF block's start, which moves to `blockLine`/`blockCommand` (past its
//   @ELSE or @END) when the condition fails; Else: the move past @END at an @ELSE
struct VNNodeCommand {
  enum class Kind : std::uint8_t { Set, Jump, If, Stage, Wait, Window, Call, Return, Ending, Block, Else };

  Kind kind = Kind::Set;
  std::uint32_t beforeLine = 0;
  StorySet set;               // Set
  std::string targetNodeId;   // Jump, If, Call; Ending: the title
  ParsedCondition condition;  // If, Block
  LineStage stage{};          // Stage
  float seconds = 0;          // Wait
  bool show = true;           // Window
  std::uint32_t blockLine = 0;     // Block, Else: where playback goes on
  std::uint32_t blockCommand = 0;  // Block, Else: the first command after the edge
  std::uint32_t scriptLine = 0;  // 1-based line of the script, for the author tools

  friend bool operator==(const VNNodeCommand&, const VNNodeCommand&) = default;
};

struct VNNode {
  std::string nodeId;
  std::string title;       // shown only by save slots (saveSlotShowsNodeTitle)
  std::string nextNodeId;  // empty: the story ends after this node
  LineList lines;
  std::vector<VNNodeCommand> commands{};  // in script order, so ascending by beforeLine

  friend bool operator==(const VNNode&, const VNNode&) = default;
};

// Node id -> node, in the order the script first defined each id
using NodeMap = OrderedMap<VNNode>;

// A character of the story (@CHAR in the script, or the scene's registry): a line whose
// speaker is its id shows its name, in its colour, with its portrait
struct CharacterEntry {
  std::string characterId;
  std::string displayName;  // empty: the id; the player-name token and {NAME} are filled in
  std::string color;        // "#RRGGBB" or "#RRGGBBAA"; empty: the name plate's own colour
  std::string portraitId;   // the portrait registry's id; empty: the character id
  std::uint32_t scriptLine = 0;  // @CHAR's line of the script; 0 for the scene's rows

  friend bool operator==(const CharacterEntry&, const CharacterEntry&) = default;
};

// What a script defines for the whole story, beside its nodes
struct ScriptDefinitions {
  std::vector<CharacterEntry> characters;  // in script order; a later one of an id wins
};

}  // namespace tovalen
