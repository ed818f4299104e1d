// Registers the game's component types for scene description files. Call once before
// loading a scene.
//
//   tovalen::RegisterGameComponentTypes();
//   tv::scene::LoadSceneFile(engine, "content/scene/default.scene.json");
#pragma once

namespace tovalen {

void RegisterGameComponentTypes();

}  // namespace tovalen
