// Scene-description reader: any bytes, loaded into a fresh engine with the game's
// component types, either build a loaded scene or give an error naming the file and
// leave nothing behind. The engine has the services a game session gives it (headless
// mixer, preference store in memory, the demo's resources), so a scene that loads runs
// its Awake steps as it would in the game.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/resource_loader.hpp"
#include "engine/backend/headless/headless_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/scene_file/scene_loader.hpp"
#include "fuzz_check.hpp"
#include "game/game_components.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (tovalen::RegisterGameComponentTypes(), true);
  (void)registered;

  tv::HeadlessMixer mixer;
  tv::ResourceLoader resources;
  resources.SetResourcesRoot(TOVALEN_SOURCE_DIR "/content/resources");
  resources.SetDataRoot(TOVALEN_SOURCE_DIR "/content/data");
  std::unique_ptr<tv::PrefStore> prefs = tv::PrefStore::OpenInMemory();
  {
    tv::Engine engine;
    engine.log.echoToStderr = false;
    engine.mixer = &mixer;
    engine.resources = &resources;
    engine.prefs = prefs.get();
    const std::string name = "fuzz.scene.json";
    std::string text(reinterpret_cast<const char*>(data), size);
    tv::scene::LoadResult r = tv::scene::LoadSceneText(engine, text, name);
    if (r) {
      FUZZ_CHECK(r.error.empty(), "a loaded scene has no error");
      FUZZ_CHECK(r.scene->loaded, "a loaded scene is marked loaded");
    } else {
      FUZZ_CHECK(r.error.rfind(name + ":", 0) == 0, "an error starts with the file name");
      for (const tv::Element* e : engine.allElements()) {
        FUZZ_CHECK(e->destroyed() || !e->scene() || !e->scene()->loaded, "a failed load leaves no loaded element");
      }
    }
  }
  return 0;
}
