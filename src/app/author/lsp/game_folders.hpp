// The game folders the open story scripts belong to, loaded as `tovalen lint --game`
// loads them and kept while the server runs. A script belongs to the nearest folder
// above it that holds scene/default.scene.json; a scene file to the folder above its
// scene/ folder. An edited scene (open in the editor, unsaved) is loaded from the
// editor's text.
//
//   GameFolders games;
//   if (GameFolder* g = games.ForScript("/g/resources/Tovalen_AllRoutes.txt")) {
//     if (g->game) ...g->game->session.story...    // null: g->error says why
//   }
//   games.SceneChanged("/g", editorText);            // reloaded when next asked for
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/author/lint.hpp"

namespace tovalen::app::lsp {

struct GameFolder {
  std::string dir;
  std::string sceneFile;
  std::unique_ptr<LintedGame> game;  // null when the scene did not load
  std::string error;                 // why it did not
  std::optional<std::string> sceneText;  // the editor's text of the scene, when open
  bool stale = true;
};

class GameFolders {
 public:
  // The game of a story script, loaded (or its error); null when no folder above it is one
  GameFolder* ForScript(const std::string& scriptPath);
  // The game of a scene file (<dir>/scene/<name>.scene.json); null for other paths
  GameFolder* ForScene(const std::string& scenePath);
  // The scene's text changed in the editor (nullopt: read the file again)
  void SceneChanged(const std::string& dir, std::optional<std::string> text);
  // Resources or the scene file changed on disk
  void FilesChanged(const std::string& dir);

 private:
  GameFolder* Loaded(const std::string& dir);
  std::map<std::string, std::unique_ptr<GameFolder>> folders_;
};

// The game folder above a story script; empty when there is none
std::string GameDirOfScript(const std::string& scriptPath);
// The game folder of a scene file; empty when the path is no scene of a game folder
std::string GameDirOfScene(const std::string& scenePath);

}  // namespace tovalen::app::lsp
