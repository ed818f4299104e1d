// Seen lines of the story component: asked by skip mode, marked by line playback. The
// marks are written into the store uncommitted; the automatic save that follows every
// shown line commits them with it, so a kill loses no more than the autosave would.
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {
namespace {

void EnsureLoaded(SeenLines& seen, tv::PrefStore* prefs) {
  if (seen.loaded()) return;
  if (prefs) seen.Load(*prefs);
}

}  // namespace

bool TovalenRovuvuDE::IsLineSeen(const VNLine& line) {
  if (!currentNode) return false;
  EnsureLoaded(seenLines, engine().prefs);
  return seenLines.Contains(SeenLines::KeyOf(currentNode->nodeId, line));
}

void TovalenRovuvuDE::RecordSeenLine(const VNLine& line) {
  if (!currentNode || playingFallbackStory) return;
  tv::PrefStore* prefs = engine().prefs;
  EnsureLoaded(seenLines, prefs);
  seenLines.Add(SeenLines::KeyOf(currentNode->nodeId, line), prefs);
}

}  // namespace tovalen
