// `tovalen parse SCRIPT`: the parsed story as JSON, for other tools and for tests.
//
//   std::ostringstream out;
//   WriteParsedStory(text, out);   // {"nodeIds": [...], "nodes": [...]}, indented by 2
//
// Nodes in iteration order with every field of the story records (names as in the
// code: nodeId, title, nextNodeId, lines, choices), plus the script line each node
// and line came from ("line"; 0 for a node the parser opened by itself). Written node by
// node as it goes, so a large story takes little more memory than its parse.
#pragma once

#include <ostream>
#include <string_view>

namespace tovalen::app {

void WriteParsedStory(std::string_view script, std::ostream& out);

}  // namespace tovalen::app
