// Which SDL renderer draws the window: the accelerated one where there is graphics
// hardware, SDL's software renderer where there is none.
//
//   bool software = false;
//   SDL_Renderer* r = CreateWindowRenderer(window, /*vsync=*/true, &software);
//
// On Linux a machine without a GPU render node (/dev/dri/renderD*) goes to the software
// renderer directly, so no GL driver is loaded only to find that it rasterises on the
// CPU; elsewhere an accelerated renderer whose GL driver turns out to be a CPU rasteriser
// (Mesa's llvmpipe, softpipe) is replaced by the software renderer. Either way the
// software renderer draws into the window's own framebuffer, so the pixels are the same.
// A render driver the user chose (SDL_RENDER_DRIVER) is always respected.
#pragma once

struct SDL_Renderer;
struct SDL_Window;

namespace tv {

// Null when no renderer can draw into the window (SDL_GetError says why)
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync, bool* softwareFallback);

}  // namespace tv
