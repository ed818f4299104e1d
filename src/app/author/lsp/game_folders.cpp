/*
 * Finds the game folder a script or scene belongs to and keeps one entry per folder. Changes only
 * mark an entry stale; the next ForScript or ForScene reloads it through Loaded. Entries are not
 * erased, so a GameFolder pointer stays valid, but a reload replaces the game inside it.
 */
#include "app/author/lsp/game_folders.hpp"

#include <filesystem>

namespace tovalen::app::lsp {

namespace fs = std::filesystem;

std::string GameDirOfScript(const std::string& scriptPath) {
  std::error_code ec;
  fs::path start = fs::path(scriptPath).parent_path();
  for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
    // The error_code overload makes an unreadable folder count as no match instead of throwing.
    if (fs::is_regular_file(dir / "scene" / "default.scene.json", ec)) return dir.lexically_normal().string();
    // The root is its own parent, so without this the loop would not end.
    if (dir == dir.root_path()) break;
  }
  return "";
}

std::string GameDirOfScene(const std::string& scenePath) {
  const fs::path p(scenePath);
  if (!p.filename().string().ends_with(".scene.json") || p.parent_path().filename() != "scene") return "";
  return p.parent_path().parent_path().lexically_normal().string();
}

GameFolder* GameFolders::ForScript(const std::string& scriptPath) {
  const std::string dir = GameDirOfScript(scriptPath);
  return dir.empty() ? nullptr : Loaded(dir);
}

GameFolder* GameFolders::ForScene(const std::string& scenePath) {
  const std::string dir = GameDirOfScene(scenePath);
  return dir.empty() ? nullptr : Loaded(dir);
}

void GameFolders::SceneChanged(const std::string& dir, std::optional<std::string> text) {
  // Creates the entry if needed, so editor text that arrives before the first load is kept for it.
  auto& folder = folders_[dir];
  if (!folder) {
    folder = std::make_unique<GameFolder>();
    folder->dir = dir;
  }
  folder->sceneText = std::move(text);
  folder->stale = true;
}

void GameFolders::FilesChanged(const std::string& dir) {
  if (auto it = folders_.find(dir); it != folders_.end()) it->second->stale = true;
}

GameFolder* GameFolders::Loaded(const std::string& dir) {
  auto& folder = folders_[dir];
  if (!folder) {
    folder = std::make_unique<GameFolder>();
    folder->dir = dir;
  }
  if (!folder->stale) return folder.get();
  // Cleared before loading, so a failed load keeps its error and is not tried again until
  // something changes.
  folder->stale = false;
  folder->error.clear();
  // The old game goes before the new one loads: one engine at a time
  folder->game.reset();
  auto game = std::make_unique<LintedGame>();
  if (LoadGameForLint(dir, *game, &folder->error, folder->sceneText)) folder->game = std::move(game);
  folder->sceneFile = (fs::path(dir) / "scene" / "default.scene.json").string();
  return folder.get();
}

}  // namespace tovalen::app::lsp
