/*
 * Loads a game into an engine and takes down the shared parts afterwards. LoadGame makes the
 * services the engine lacks, reads the scene as JSON, opens the store under the game's identity,
 * patches overrides into the JSON, and only then builds the scene and looks up the story and its
 * ad controller. The engine gets plain pointers while the services keep ownership, so the services
 * must outlive it. A load that fails midway leaves in place what it has made so far.
 */
#include "app/session/game_session.hpp"

#include <filesystem>

#include "engine/assets/game_fonts.hpp"
#include "engine/backend/headless/headless_mixer.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/platform/file_read.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/system_fonts.hpp"
#include "engine/scene_file/game_id.hpp"
#include "engine/scene_file/json_reader.hpp"
#include "engine/scene_file/scene_loader.hpp"
#include "engine/text/utf8.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/game_components.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* StoryType = "TovalenRovuvuDE";

// Walks the whole tree depth first, since components can sit at any depth, and counts the matches
// through the pointer shared by all levels.
void PatchWalk(nlohmann::json& node, const std::string& type, const std::string& field, const nlohmann::json& value,
               int* count) {
  if (node.is_object()) {
    auto t = node.find("type");
    // An object that has "components" is not taken for a component, even when its type matches;
    // the walk goes on into its children.
    if (t != node.end() && t->is_string() && *t == type && node.contains("components") == false) {
      // Settings that are missing or not an object are replaced by an empty one: with "settings":
      // 3 the 3 is lost and only the new field remains.
      if (!node.contains("settings") || !node["settings"].is_object()) node["settings"] = nlohmann::json::object();
      node["settings"][field] = value;
      ++*count;
      // Nothing inside a matched component is searched, so the value just written is not walked
      // either.
      return;
    }
    for (auto& [key, child] : node.items()) PatchWalk(child, type, field, value, count);
  } else if (node.is_array()) {
    for (auto& child : node) PatchWalk(child, type, field, value, count);
  }
}

}  // namespace

int PatchComponentSettings(nlohmann::json& scene, const std::string& type, const std::string& field,
                           const nlohmann::json& value) {
  int count = 0;
  PatchWalk(scene, type, field, value, &count);
  return count;
}

GameServices::~GameServices() {
  // There is no store when loading never ran or failed before opening one.
  if (!prefs) return;
  // The engine, and with it the log the store warned into, is gone by now
  prefs->SetLog(nullptr);
  prefs->Close();
}

GameSession::~GameSession() {
  // Runs while engine and fonts still exist, so the shared pointer does not outlast the resolver.
  // A resolver set by someone else in the meantime stays.
  if (tv::CurrentFontResolver() == fonts.get()) tv::SetCurrentFontResolver(nullptr);
}

bool LoadGame(tv::Engine& engine, GameServices& services, const GameOptions& options, std::string* error) {
  services.gameDir = options.gameDir;
  const fs::path dir = tv::Utf8Path(options.gameDir);
  std::error_code ec;
  // The error code form does not throw: a folder that cannot be examined is reported like a
  // missing one.
  if (!fs::is_directory(dir, ec)) {
    *error = "game folder not found: " + options.gameDir;
    return false;
  }
  const std::string scenePath =
      options.sceneFile.empty() ? tv::PathUtf8(dir / "scene" / "default.scene.json") : options.sceneFile;

  // Platform state (a window back end has set its own screen already)
  if (!options.windowed) {
    engine.screen.width = options.width;
    engine.screen.height = options.height;
    engine.screen.safeArea = options.safeArea.value_or(
        tv::RectF{0, 0, static_cast<float>(options.width), static_cast<float>(options.height)});
    engine.device.isMobile = options.mobile;
    engine.device.isEditorPreview = options.preview;
    engine.input.touchSupported = options.mobile;
  }

  // Services
  services.resources = std::make_unique<tv::ResourceLoader>(&engine.log);
  services.resources->SetResourcesRoot(dir / "resources");
  services.resources->SetDataRoot(dir / "data");
  services.resources->SetTranslationsRoot(dir / "translations");
  engine.resources = services.resources.get();
  // Only a gap is filled: a mixer the engine brought along stays, and services.mixer is then null.
  // The bridge and the fonts below follow the same rule.
  if (!engine.mixer) {
    services.mixer = std::make_unique<tv::HeadlessMixer>();
    engine.mixer = services.mixer.get();
  }
  // The host activity on Android (the privacy gate reads its consent), none elsewhere
  if (!engine.android) {
    services.android = tv::CreatePlatformAndroidBridge();
    engine.android = services.android.get();
  }
  if (!engine.fonts) {
    services.fonts = tv::platform::MakeSystemFontResolver();
    tv::SetCurrentFontResolver(services.fonts.get());
    engine.fonts = services.fonts.get();
  }
  // Applies to a resolver the engine brought along as well as to one made here.
  engine.fonts->SetGameFontFiles(tv::FindGameFontFiles(dir / "resources"));
  // Scene description first: the game's identity in it says where its store lives
  std::string text, readError;
  if (options.sceneText) {
    text = *options.sceneText;
  } else if (!tv::ReadWholeFile(tv::Utf8Path(scenePath), &text, &readError)) {
    *error = scenePath + ": cannot read the scene description (" + readError + ")";
    return false;
  }
  // Invalid UTF-8 is repaired before parsing, so that a stray byte in a text does not make the
  // whole scene unreadable.
  tv::JsonRead read = tv::ReadJson(tv::text::RepairUtf8(text));
  if (!read.ok()) {
    *error = scenePath + ": " + read.error;
    return false;
  }
  nlohmann::json& json = read.value;
  const tv::scene::GameIdResult gameId = tv::scene::ReadGameId(json);
  if (!gameId.error.empty()) {
    *error = scenePath + ": /gameId: " + gameId.error;
    return false;
  }

  std::unique_ptr<tv::PrefStore>& prefs = services.prefs;
  // A named file wins over inMemoryPrefs, which is on by default; the path derived from the game's
  // id is used only when that flag is off and no file is named.
  if (!options.prefsFile.empty()) {
    prefs = tv::PrefStore::Open(options.prefsFile, &engine.log);
  } else if (options.inMemoryPrefs) {
    prefs = tv::PrefStore::OpenInMemory(&engine.log);
  } else {
    prefs = tv::PrefStore::Open(tv::PrefStore::DefaultPath(gameId.id, options.gameDir), &engine.log);
  }
  // Written before the scene is built, so that components already find these values in the store.
  // For a key listed twice the later entry wins.
  for (const auto& [key, value] : options.prefInts) prefs->SetInt(key, value);
  for (const auto& [key, value] : options.prefTexts) prefs->SetString(key, value);
  if (!options.prefInts.empty() || !options.prefTexts.empty()) prefs->Save();
  // The commits of play (the automatic save after every line, seen lines, settings, slots)
  // then never make a frame wait for the disk
  if (tv::platform::HasWorkerThreads()) prefs->StartWriter();
  engine.prefs = prefs.get();
  // Captures the bare store pointer, so the callback is valid only as long as the services keep
  // this store.
  engine.suspending = [store = prefs.get()] { store->Flush(); };
  // Has to come before LoadSceneJson, which builds the game's components from their type names.
  RegisterGameComponentTypes();

  // Overrides applied before anything is built
  for (const auto& [field, value] : options.storySettings) {
    // Zero matches is an error here, so that a requested setting is not silently lost.
    if (PatchComponentSettings(json, StoryType, field, value) == 0) {
      *error = scenePath + ": the scene has no " + std::string(StoryType) + " component to set " + field + " on";
      return false;
    }
  }
  if (options.scriptText) {
    // Comes after the story settings and so replaces a scriptAsset given there. The count can be
    // ignored: a scene without the story component fails further down.
    PatchComponentSettings(json, StoryType, "scriptAsset", nlohmann::json{{"text", *options.scriptText}});
  }
  tv::scene::LoadResult result = tv::scene::LoadSceneJson(engine, json, scenePath);
  if (!result) {
    *error = result.error;
    return false;
  }
  services.scene = result.scene;
  for (tv::Element* e : engine.allElements()) {
    // The engine may hold elements of other scenes, whose story must not be picked up. The first
    // match in the engine's order is used.
    if (e->scene() != services.scene) continue;
    if (auto* s = e->GetComponent<TovalenRovuvuDE>()) {
      services.story = s;
      break;
    }
  }
  if (!services.story) {
    *error = scenePath + ": the scene has no " + std::string(StoryType) + " component";
    return false;
  }
  // On a name in both, the option's value replaces the one from the scene.
  for (const auto& [name, value] : options.newGameVariables) services.story->newGameVariables.insert_or_assign(name, value);
  // The story's controller: from the scene, or made by the story's creation steps
  services.ads = services.story->tapTapInterstitialAds;
  // May still be null: a game without an ad controller loads all the same, and AdvertisingOn then
  // answers false.
  if (!services.ads) services.ads = engine.FindActiveComponent<TovalenTapTapInterstitialAds>();
  return true;
}

bool AdvertisingOn(const GameServices& services) {
  return services.story && services.ads && services.story->enableTapTapInterstitialAds && services.ads->enableAds;
}

void PrepareFirstScreen(GameServices& services) {
  if (services.story) services.story->PrepareFirstScreen();
}

}  // namespace tovalen::app
