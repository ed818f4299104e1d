// `tovalen play --watch`: reloads what an author edits while the game runs. A changed
// story script is parsed again and the game shows the same node and line (the nearest
// line that still exists, else the node's first; a removed node: the start node); a
// changed scene description or resource reloads the whole scene and returns to the same
// place in the same playthrough (its story variables and player name). Lint findings of
// a changed script go to stderr; the game keeps playing. Typing, modes and overlays may
// reset; saves are untouched.
//
//   StoryWatcher watcher(engine, services, options);   // after the game was loaded
//   ...after every tick:  watcher.AfterTick(realSeconds);
//
// Files are compared by modification time and size, at most every PollSeconds of real time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/session/game_session.hpp"
#include "app/session/story_place.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen::app {

class StoryWatcher {
 public:
  static constexpr double PollSeconds = 0.1;

  // scriptFile: the story given with --script; empty: the script the game itself loads
  StoryWatcher(tv::Engine& engine, GameServices& game, GameOptions options, std::string scriptFile = {});

  // Looks at the files when PollSeconds have passed since the last look; continues a
  // scene reload in progress (it spans frames: old scene gone, new one loaded, started)
  void AfterTick(double realSeconds);
  // Looks at the files now; true when something changed and a reload began
  bool CheckNow();

  const std::string& scriptFile() const { return scriptFile_; }
  // The last error of a scene reload (the old scene is gone; the window stays empty)
  const std::string& error() const { return error_; }

 private:
  struct Stamp {
    bool exists = false;
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  static Stamp StampOf(const std::filesystem::path& file);
  // One fingerprint over the scene description and every file under resources/
  std::uint64_t SceneFingerprint() const;

  void ReloadScript();
  void BeginSceneReload();
  void ContinueSceneReload();

  enum class Phase { Idle, OldSceneGoing, NewSceneStarting };

  tv::Engine& engine_;
  GameServices& game_;
  GameOptions options_;
  std::string scriptFile_;
  bool scriptGiven_ = false;
  std::string scenePath_;
  Stamp scriptStamp_;
  std::uint64_t sceneFingerprint_ = 0;
  double lastLook_ = -1;
  Phase phase_ = Phase::Idle;
  std::optional<StoryPlace> resumeAt_;
  // The playthrough under way when a scene reload began, carried into the new scene's story
  struct Playthrough {
    StoryVariables variables;
    std::string playerName;
    bool persistentVariablesChanged = false;
  };
  Playthrough resumeWith_;
  std::string error_;
};

}  // namespace tovalen::app
