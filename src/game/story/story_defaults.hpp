// The story component's defaults that tools read without the component (its header is
// large and rebuilds much when it changes): the start node and the player-name token.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   AnalyzeScript(text, tovalen::DefaultStartNodeId);
//
// The component's fields start from these (game/story/story_component.hpp).
#pragma once

namespace tovalen {

inline constexpr const char* DefaultStartNodeId = "prologue";
inline constexpr const char* DefaultPlayerNameToken = "【玩家名】";

}  // namespace tovalen
