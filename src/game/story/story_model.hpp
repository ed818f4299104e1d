// The parsed story: nodes of lines, lines with their stage changes and choices.
//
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

// A command that runs where it stands in its node (@SET, @JUMP, @IF): before the line
// `beforeLine`, or after the last line when it equals the node's line count
struct VNNodeCommand {
  enum class Kind : std::uint8_t { Set, Jump, If };

  Kind kind = Kind::Set;
  std::uint32_t beforeLine = 0;
  StorySet set;               // Set
  std::string targetNodeId;   // Jump, If
  ParsedCondition condition;  // If
  std::uint32_t scriptLine = 0;  // 1-based line of the script, for the author tools

  friend bool operator==(const VNNodeCommand&, const VNNodeCommand&) = default;
};

struct VNNode {
  std::string nodeId;
  std::string title;       // kept with the node; nothing displays it
  std::string nextNodeId;  // empty: the story ends after this node
  LineList lines;
  std::vector<VNNodeCommand> commands{};  // in script order, so ascending by beforeLine

  friend bool operator==(const VNNode&, const VNNode&) = default;
};

// Node id -> node, in the order the script first defined each id
using NodeMap = OrderedMap<VNNode>;

}  // namespace tovalen
