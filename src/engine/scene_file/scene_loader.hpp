// Loads a scene description file (JSON, format in docs/scene-format.md) into the engine:
// a scene of named elements with rectangles and components, their settings applied.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::scene::LoadResult r = tv::scene::LoadSceneFile(engine, "content/scene/default.scene.json");
//   if (!r.scene) { std::fprintf(stderr, "%s\n", r.error.c_str()); return 1; }
//
// The whole scene is built between BeginSceneLoad and EndSceneLoad, so Awake runs once
// everything exists with its settings and references. A bad file gives an error
// "<file>: <JSON pointer>: <expected ...>, found ..." and leaves nothing behind: what was
// built is destroyed and the scene stays unloaded.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace tv {
class Engine;
class Scene;
struct RectTransform;
}  // namespace tv

namespace tv::scene {
class SettingsReader;
}  // namespace tv::scene

namespace tv::scene {

struct LoadResult {
  Scene* scene = nullptr;  // null on error
  std::string error;       // empty on success
  explicit operator bool() const { return scene != nullptr; }
};

// The keys a scene, an element and a component may have (the scene schema lists them)
inline constexpr const char* SceneKeys[] = {"name",       "gameId",        "gameTitle", "icon",
                                             "themeColor", "mediaMemoryMB", "elements",  "textAssets"};
inline constexpr const char* ElementKeys[] = {"name", "active", "hideFlags", "rect", "components", "children"};
inline constexpr const char* ComponentKeys[] = {"type", "enabled", "settings"};
// The rectangle's settings into rt (the loader's reading; a describing reader describes them)
void ReadRectSettings(SettingsReader& r, RectTransform& rt);

LoadResult LoadSceneFile(Engine& engine, const std::string& path);
LoadResult LoadSceneJson(Engine& engine, const nlohmann::json& json, std::string fileNameForErrors);
// Parses text first (syntax errors give line and column)
LoadResult LoadSceneText(Engine& engine, const std::string& text, std::string fileNameForErrors);

}  // namespace tv::scene
