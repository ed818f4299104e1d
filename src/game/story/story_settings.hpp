// Scene-file binding of the story component: the type "TovalenRovuvuDE" with every
// designer setting read by its field name, and its parameterless operations as methods
// a button's persistent listener can name.
//
//   tovalen::RegisterStoryComponentType();   // once, before loading a scene file
//   tv::scene::LoadSceneFile(engine, "content/Main.scene.json");
//
// Registering again replaces the earlier registration (harmless).
#pragma once

namespace tovalen {

void RegisterStoryComponentType();

}  // namespace tovalen
