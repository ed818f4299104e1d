// Which story script a loaded game plays, found in the order the game's script loading
// tries its sources: the scene's scriptAsset, the resource "Tovalen_AllRoutes" (any text
// extension), then the data folder's file named by streamingAssetsFileName.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   GameScript script = FindGameScript(session);
//   if (!script.found) fallback = true;   // the game plays its one-line fallback story
//   std::printf("%s\n", script.where.c_str());   // "content/resources/Tovalen_AllRoutes.txt"
#pragma once

#include <string>

#include "app/session/game_session.hpp"

namespace tovalen::app {

struct GameScript {
  bool found = false;  // false: no source gave a text, the game plays its fallback story
  std::string file;    // the file read; empty for a text given inside the scene
  std::string where;   // the file, or a description of the scene setting that holds it
  std::string text;
};

GameScript FindGameScript(const GameServices& game);

// Where a game without a script looks for one, for messages
std::string ScriptSearchPlaces(const GameServices& game);

}  // namespace tovalen::app
