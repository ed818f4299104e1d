#include "engine/backend/sdl/renderer_choice.hpp"

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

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

// A Linux desktop (X11 or Wayland) with no GPU render node: any GL there is a CPU rasteriser
bool LinuxWithoutGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) return false;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD")) return false;
  }
  return true;
#else
  return false;
#endif
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync, bool* softwareFallback) {
  *softwareFallback = false;
  const bool userChose = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* renderer = nullptr;
  if (userChose || !LinuxWithoutGpu()) {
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
