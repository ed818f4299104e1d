// `tovalen parse SCRIPT`: the parsed story as JSON, for other tools and for tests.
//
//   nlohmann::ordered_json j = ParsedStoryJson(AnalyzeScript(text));
//   j["nodes"][0]["lines"][0]["text"]
//
// Nodes in iteration order with every field of the story records (names as in the
// code: nodeId, title, nextNodeId, lines, choices), plus the script line each node
// and line came from ("line"; 0 for a node the parser opened by itself).
#pragma once

#include <nlohmann/json.hpp>

#include "app/story_analysis.hpp"

namespace tovalen::app {

nlohmann::ordered_json ParsedStoryJson(const StoryAnalysis& analysis);

}  // namespace tovalen::app
