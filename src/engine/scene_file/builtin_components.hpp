// Registers the engine's own component types (Canvas, Image, Text, Button, ...) with the
// scene-file registry; the registry calls it once, on first use. Setting names per type
// are listed in docs/scene-format.md.
#pragma once

namespace tv::scene {

void RegisterBuiltinComponentTypes();
// Help for their settings, for the scene schema (builtin_components_help.cpp)
void RegisterBuiltinComponentHelp();

}  // namespace tv::scene
