// Assembles a playable game: engine, resource loader, preference store, mixer, fonts,
// the scene description with the game's components, and the set-up a play script or
// the command line asks for (screen, device, settings overrides, preference contents).
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tovalen::app::GameOptions options;  options.gameDir = "content";
//   tovalen::app::GameSession session;
//   if (!session.Load(options, &error)) return Fail(error);
//   session.loop.Frame();               // one frame of tv::config::FrameStep
//
// A game folder holds scene/default.scene.json, resources/ (the resources root) and
// data/ (the read-only data folder). Used by `tovalen play` and `tovalen run`.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/resource_loader.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/backend/headless/headless_loop.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/font.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen {
class TovalenRovuvuDE;
class TovalenTapTapInterstitialAds;
}  // namespace tovalen

namespace tovalen::app {

struct GameOptions {
  std::string gameDir;
  std::string sceneFile;                  // empty: <gameDir>/scene/default.scene.json
  std::optional<std::string> sceneText;   // the scene description's text, instead of reading sceneFile
  std::optional<std::string> scriptText;  // the story script given directly
  std::string scriptName = "script";
  int width = 1920;
  int height = 1080;
  std::optional<tv::RectF> safeArea;  // empty: the whole screen
  bool mobile = false;
  bool preview = false;
  // Preference store: a file, or a fresh in-memory store when empty and inMemoryPrefs
  std::string prefsFile;
  bool inMemoryPrefs = true;
  std::vector<std::pair<std::string, int>> prefInts;
  std::vector<std::pair<std::string, std::string>> prefTexts;
  // Designer settings over the scene's, by field name
  std::vector<std::pair<std::string, nlohmann::json>> storySettings;
  std::vector<std::pair<std::string, nlohmann::json>> adsSettings;
  // Story variables every new playthrough starts with
  StoryVariables newGameVariables;
  std::string adsMode = "scripted";  // scripted | simulated | scene | none
  // The engine belongs to a window back end that set screen and device itself
  bool windowed = false;
};

// What one loaded game holds besides the engine. Outlives the engine it was loaded into.
struct GameServices {
  GameServices() = default;
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;
  ~GameServices();  // at quit the store commits once more what a failed save left pending
  std::unique_ptr<tv::PrefStore> prefs;
  std::unique_ptr<tv::ResourceLoader> resources;
  std::unique_ptr<tv::Mixer> mixer;          // only when the engine came without one
  std::unique_ptr<tv::FontResolver> fonts;   // only when the engine came without one
  std::unique_ptr<tv::AndroidBridge> android;  // only when the engine came without one
  tv::Scene* scene = nullptr;
  TovalenRovuvuDE* story = nullptr;
  TovalenTapTapInterstitialAds* ads = nullptr;
  std::string gameDir;
};

// Builds a game into an engine (services it lacks are made here); false with a clear error
bool LoadGame(tv::Engine& engine, GameServices& services, const GameOptions& options, std::string* error);
// Whether the loaded game shows advertisements: the story's switch
// (enableTapTapInterstitialAds) and its controller's (enableAds) both on
bool AdvertisingOn(const GameServices& services);
// A loaded game's first screen decoded and measured ahead (a window build, while the
// window opens; headless runs draw nothing they would need it for)
void PrepareFirstScreen(GameServices& services);

// A headless game: the services, the engine and its headless loop (fixed frames under the
// frame rule, engine/backend/headless/headless_loop.hpp), torn down engine first
class GameSession : public GameServices {
 public:
  GameSession() = default;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;
  ~GameSession();

  bool Load(const GameOptions& options, std::string* error) { return LoadGame(engine, *this, options, error); }

  tv::Engine engine;
  tv::HeadlessLoop loop{engine};
};

// Chooses the ad SDK for the game about to load (options.adsMode); the ad controller
// picks it up when the scene creates it
bool PrepareAds(GameServices& services, const GameOptions& options, std::string* error);

// Puts value under settings[field] of every component of the type in a scene description
// (creating the settings object); returns how many components it changed
int PatchComponentSettings(nlohmann::json& scene, const std::string& type, const std::string& field,
                           const nlohmann::json& value);

}  // namespace tovalen::app
