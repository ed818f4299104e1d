#include "engine/backend/sdl/render/renderer_choice.hpp"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "engine/platform/platform.hpp"

namespace tv {
namespace {

// A GL renderer on a driver that rasterises on the CPU (Mesa's llvmpipe and softpipe)
bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  std::string text(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (text.find(soft) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync, bool* softwareFallback) {
  *softwareFallback = false;
  const bool userChose = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* renderer = nullptr;
  if (userChose || !platform::LacksGpu()) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer && !userChose && RasterisesOnTheCpu(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
      *softwareFallback = true;
    }
  } else {
    *softwareFallback = true;
  }
  if (*softwareFallback) {
    // A GL driver without graphics hardware redraws every pixel of every frame on the
    // CPU; SDL's software renderer keeps the window's pixels and redraws only changes.
    // It draws into the window's own framebuffer, not one shown through that GL driver
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  return renderer;
}

}  // namespace tv
