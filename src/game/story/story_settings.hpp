// Scene-file binding of the story component: the type "TovalenRovuvuDE" with every
// designer setting read by its field name, and its parameterless operations as methods
// a button's persistent listener can name.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tovalen::RegisterStoryComponentType();   // once, before loading a scene file
//   tv::scene::LoadSceneFile(engine, "content/scene/default.scene.json");
//
// Registering again replaces the earlier registration (harmless).
#pragma once

namespace tovalen {

void RegisterStoryComponentType();

}  // namespace tovalen
