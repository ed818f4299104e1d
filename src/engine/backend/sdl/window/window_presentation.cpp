/*
 * Gives the window the title and icon of a single scene, the last in the engine's list that has
 * either.
 */
#include "engine/backend/sdl/window/window_presentation.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <string_view>

#include "engine/assets/resource_loader.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/file_read.hpp"

namespace tv {

void ApplyWindowPresentation(Engine& engine, SDL_Window* window) {
  if (!window) return;
  const Scene* chosen = nullptr;
  for (const auto& scene : engine.scenes()) {
    // No break here: a later scene replaces an earlier one whole, so a title and an icon from
    // different scenes are not combined.
    if (!scene->gameTitle.empty() || !scene->icon.empty()) chosen = scene.get();
  }
  if (!chosen) return;
  if (!chosen->gameTitle.empty()) SDL_SetWindowTitle(window, chosen->gameTitle.c_str());
  if (chosen->icon.empty() || !engine.resources) return;
  static constexpr std::string_view Pictures[] = {".png", ".jpg", ".jpeg", ".webp", ".bmp", ""};
  auto file = ResolveConfined(engine.resources->resourcesRoot(), chosen->icon, Pictures);
  SDL_Surface* icon = file ? IMG_Load(PathUtf8(*file).c_str()) : nullptr;
  if (!icon) {
    engine.log.Warning("icon \"" + chosen->icon + "\": " + (file ? std::string(IMG_GetError()) : "no such picture"));
    return;
  }
  SDL_SetWindowIcon(window, icon);
  // SDL keeps its own copy of the icon, so the surface can go at once.
  SDL_FreeSurface(icon);
}

}  // namespace tv
