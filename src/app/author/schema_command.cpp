// `tovalen schema`: prints the JSON Schema of scene description files, made from the
// loader's own reading of every registered component type (engine/scene_file/scene_schema.hpp).
#include <cstdio>

#include "app/commands.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene_file/scene_schema.hpp"
#include "game/game_components.hpp"

namespace tovalen::app {

namespace {

constexpr const char* SchemaUsage =
    "usage: tovalen schema     print the JSON Schema of scene files (editors/vscode/schemas/scene.schema.json)\n";

}  // namespace

nlohmann::json GameSceneSchema(std::vector<std::string>* problems) {
  RegisterGameComponentTypes();
  tv::Engine engine;
  engine.log.echoToStderr = false;
  tv::scene::SceneSchema s = tv::scene::BuildSceneSchema(engine);
  if (problems) *problems = std::move(s.problems);
  return std::move(s.schema);
}

int SchemaCommand(const Args& args) {
  if (!args.empty()) {
    const bool help = args[0] == "-h" || args[0] == "--help";
    std::fputs(SchemaUsage, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  std::vector<std::string> problems;
  const nlohmann::json schema = GameSceneSchema(&problems);
  for (const std::string& p : problems) std::fprintf(stderr, "tovalen schema: %s\n", p.c_str());
  std::printf("%s\n", schema.dump(2).c_str());
  return 0;
}

}  // namespace tovalen::app
