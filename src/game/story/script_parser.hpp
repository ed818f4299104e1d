// The story-script parser: turns the whole script text into nodes in one pass.
//
//   NodeMap nodes;                       // cleared by the caller
//   ParseScript(text, nodes);
//   for (const auto& e : nodes) ...      // in the order the script defined them
//
// The format accepts every input; what the parser cannot use it ignores. Lines end at
// LF, CRLF or a lone CR; each line is trimmed of Unicode white space before any test.
// Keywords ("#NODE", the "@" commands, "NEXT") match in any ASCII letter case.
#pragma once

#include <string_view>

#include "game/story/story_model.hpp"

namespace tovalen {

// Parses the script and adds its nodes to `nodes`
void ParseScript(std::string_view txt, NodeMap& nodes);

// A node from a header line ("#NODE id | title | NEXT id")
VNNode ParseNode(std::string_view line);

// Applies one "@" command line to the current node or the pending line
void ParseCommand(std::string_view line, VNNode& node, VNLine& pending, bool& hasPending);

// Fills the speaker fields and the text of `d` from one dialogue line
void ParseDialogue(std::string_view raw, VNLine& d);

// Trims Unicode white space (tab, no-break space, ideographic space, ...) from both ends
std::string_view TrimScriptText(std::string_view s);

}  // namespace tovalen
