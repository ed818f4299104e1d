/*
 * Reads the story's position and moves the story to one. ShowStoryAt clears the screen of
 * everything else, enters the node and then steps forward to the line; OpenStoryAt does the same
 * after starting a new playthrough.
 */
#include "app/session/story_place.hpp"

#include <algorithm>

#include "game/story/story_component.hpp"

namespace tovalen::app {

std::optional<StoryPlace> CurrentPlace(const TovalenRovuvuDE& story) {
  if (story.inMenu || !story.currentNode) return std::nullopt;
  return StoryPlace{story.currentNode->nodeId, story.currentLineIndex};
}

StoryPlace ShowStoryAt(TovalenRovuvuDE& story, const StoryPlace& place) {
  // The nodes must be loaded before the lookup of the place below.
  if (!story.isLoaded) story.LoadScript();
  if (story.introPlaying) story.FinishIntro();
  story.inMenu = false;
  story.SetAuto(false);
  story.SetSkip(false);
  story.CloseAllOverlays();
  story.ShowOnly(story.gameRoot);
  if (!story.defaultGameBgmId.empty()) story.PlayBgm(story.defaultGameBgmId);

  const std::string id = story.nodes.Contains(place.nodeId) ? place.nodeId : story.startNodeId;
  story.StartNode(id);
  if (!story.currentNode) return StoryPlace{id, 0};
  // Entering a node runs its commands as the game does: they may route on before its first line
  if (story.currentNode->nodeId != id) return StoryPlace{story.currentNode->nodeId, story.currentLineIndex};
  const int last = std::max(static_cast<int>(story.currentNode->lines.size()) - 1, 0);
  const int target = story.nodes.Contains(place.nodeId) ? std::clamp(place.line, 0, last) : 0;
  if (target > 0) {
    // The stage as the lines before it left it, without replaying their sounds
    for (int i = 1; i < target; ++i) {
      VNLine visuals = story.currentNode->lines[static_cast<std::size_t>(i)];
      visuals.sfxId.clear();
      story.ApplyLineVisuals(visuals);
    }
    story.currentLineIndex = target;
    story.ShowCurrentLine();
  }
  return StoryPlace{story.currentNode->nodeId, story.currentLineIndex};
}

StoryPlace OpenStoryAt(TovalenRovuvuDE& story, const StoryPlace& place) {
  story.playerName = story.ProposedPlayerName();
  // Must precede ShowStoryAt, whose node commands then run in the new playthrough.
  story.BeginNewPlaythrough();
  return ShowStoryAt(story, place);
}

}  // namespace tovalen::app
