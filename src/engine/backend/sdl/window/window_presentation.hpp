// The window's title and icon from the loaded game's scene ("gameTitle", "icon"; see
// engine/scene_file/game_presentation.hpp). Without them the window keeps what it was
// opened with. An icon that cannot be read is skipped with one warning.
// Internal to the SDL back end.
#pragma once

struct SDL_Window;

namespace tv {

class Engine;

void ApplyWindowPresentation(Engine& engine, SDL_Window* window);

}  // namespace tv
