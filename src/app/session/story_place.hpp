// Starting the story at a given node and line, as `tovalen play --node ID --line N` and
// the watcher's reloads do: the game screen, the stage that the node's earlier lines set
// up (their sound effects left out), then the line itself.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   OpenStoryAt(*session.story, {"river", 2});           // a new playthrough at line 3
//   std::optional<StoryPlace> place = CurrentPlace(*session.story);     // before a reload
//   // ...
//   ShowStoryAt(*session.story, *place);                  // the same node and line again
//
// A node that no longer exists gives the start node; a line past the node's end gives
// its last line. A node whose commands route on before its first line (a node of
// `@IF`/`@JUMP` alone) gives where they lead, as entering it in the game does.
#pragma once

#include <optional>
#include <string>

namespace tovalen {
class TovalenRovuvuDE;
}

namespace tovalen::app {

struct StoryPlace {
  std::string nodeId;
  int line = 0;  // 0-based index into the node's lines
};

// Where the game screen is in the story; nullopt on every other screen
std::optional<StoryPlace> CurrentPlace(const TovalenRovuvuDE& story);

// Shows the place on the game screen (leaving the intro, menus and overlays) in the
// playthrough under way; returns the place actually shown
StoryPlace ShowStoryAt(TovalenRovuvuDE& story, const StoryPlace& place);

// Starts a new playthrough at the place, as a new game from the menu starts one: the
// name the name panel would propose, the new-game variables over the persist_ ones
// from the store; then as ShowStoryAt
StoryPlace OpenStoryAt(TovalenRovuvuDE& story, const StoryPlace& place);

}  // namespace tovalen::app
