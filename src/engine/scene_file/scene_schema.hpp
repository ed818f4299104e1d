// The JSON Schema of scene description files, made from the loader itself: the scene's,
// elements' and components' keys, and each registered component type's settings as its
// Apply function reads them (a describing SettingsReader over a new component gives the
// kind and the default of each), with the help registered for them (what each is for,
// ranges). An editor validates and completes scene files with it; the loader stays the
// authority.
//
//   tv::Engine engine;
//   SceneSchema s = BuildSceneSchema(engine);    // register the game's types first
//   std::puts(s.schema.dump(2).c_str());
//   for (const std::string& p : s.problems) ...   // settings without help, help without setting
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tv {
class Engine;
}

namespace tv::scene {

struct SceneSchema {
  nlohmann::json schema;
  // "Image: setting \"color\" has no help", "Text: help for \"colour\", which it does not read"
  std::vector<std::string> problems;
};

// Components are made (never woken) in a scene of `engine` that is left loading; use an
// engine of its own
SceneSchema BuildSceneSchema(Engine& engine);

}  // namespace tv::scene
