// Registers the game's component types for scene description files. Call once before
// loading a scene.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tovalen::RegisterGameComponentTypes();
//   tv::scene::LoadSceneFile(engine, "content/scene/default.scene.json");
#pragma once

namespace tovalen {

void RegisterGameComponentTypes();

// Help for each type's settings (the scene schema); called by RegisterGameComponentTypes
void RegisterStoryComponentHelp();
void RegisterInterstitialAdsComponentHelp();

}  // namespace tovalen
