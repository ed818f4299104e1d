// The parsed story: nodes of lines, lines with their stage changes and choices.
//
//   NodeMap nodes;
//   ParseScript("#NODE a\n林：你好", nodes);
//   const VNLine& l = nodes.Find("a")->lines[0];   // speakerName "林", text "你好"
//
// Plain records, created by the parser (and the fallback story) and never changed
// afterwards. The player-name placeholder stays in the texts; playback replaces it.
#pragma once

#include <string>
#include <vector>

#include "game/story/ordered_map.hpp"

namespace tovalen {

struct VNChoice {
  std::string text;
  std::string targetNodeId;

  friend bool operator==(const VNChoice&, const VNChoice&) = default;
};

struct VNLine {
  bool clearCharacters = false;
  std::string backgroundId;
  std::string bgmId;  // "stop" in any letter case stops the music
  std::string ambId;  // "stop" in any letter case stops the ambience
  std::string sfxId;
  std::string speakerName;  // empty: narration
  std::string speakerId;    // empty: portraits stay as they are
  std::string position = "Center";
  std::string expression = "normal";
  std::string text;
  std::vector<VNChoice> choices;  // not empty: a choice point

  // A new line with this line's stage changes and choices; every other field has its
  // creation value. The rvalue form moves the choices instead of copying them.
  VNLine CloneVisualsOnly() const& {
    VNLine copy;
    copy.clearCharacters = clearCharacters;
    copy.backgroundId = backgroundId;
    copy.bgmId = bgmId;
    copy.ambId = ambId;
    copy.sfxId = sfxId;
    copy.choices = choices;
    return copy;
  }
  VNLine CloneVisualsOnly() && {
    VNLine copy;
    copy.clearCharacters = clearCharacters;
    copy.backgroundId = std::move(backgroundId);
    copy.bgmId = std::move(bgmId);
    copy.ambId = std::move(ambId);
    copy.sfxId = std::move(sfxId);
    copy.choices = std::move(choices);
    return copy;
  }

  friend bool operator==(const VNLine&, const VNLine&) = default;
};

struct VNNode {
  std::string nodeId;
  std::string title;       // kept with the node; nothing displays it
  std::string nextNodeId;  // empty: the story ends after this node
  std::vector<VNLine> lines;

  friend bool operator==(const VNNode&, const VNNode&) = default;
};

// Node id -> node, in the order the script first defined each id
using NodeMap = OrderedMap<VNNode>;

}  // namespace tovalen
