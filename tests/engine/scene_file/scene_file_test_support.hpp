// Shared pieces of the scene-file tests: a small game-like component type registered
// with the registry, and the path of the fixtures folder.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/element.hpp"
#include "engine/scene_file/component_registry.hpp"
#include "engine/scene_file/settings_reader.hpp"

namespace tv::testing {

inline std::string SceneFixture(const std::string& name) {
  const char* root = std::getenv("TOVALEN_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/engine/scene_file/fixtures/" + name;
}

// Awake calls of every ClickCounter so far
inline int clickCounterAwakes = 0;

// Counts clicks; sees at Awake whether the rest of the scene already exists
class ClickCounter : public Component {
 public:
  int step = 1;
  int count = 0;
  bool sawWholeSceneAtAwake = false;
  void Count() { count += step; }
  void Awake() override;
};

inline void RegisterClickCounter() {
  scene::RegisterComponentType<ClickCounter>("ClickCounter", [](Component& c, scene::SettingsReader& r) {
    r.Read("step", static_cast<ClickCounter&>(c).step);
  });
  scene::RegisterMethod<ClickCounter>("ClickCounter", "Count", &ClickCounter::Count);
}

}  // namespace tv::testing
