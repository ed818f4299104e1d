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

#include <string>
#include <vector>

#include "game/story/line_list.hpp"
#include "game/story/ordered_map.hpp"

namespace tovalen {

struct VNNode {
  std::string nodeId;
  std::string title;       // kept with the node; nothing displays it
  std::string nextNodeId;  // empty: the story ends after this node
  LineList lines;

  friend bool operator==(const VNNode&, const VNNode&) = default;
};

// Node id -> node, in the order the script first defined each id
using NodeMap = OrderedMap<VNNode>;

}  // namespace tovalen
