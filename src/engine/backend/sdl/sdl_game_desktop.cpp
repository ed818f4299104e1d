// RunSdlGame on the desktop: the loop runs here, sleeping between frames as Pace says
#include <SDL2/SDL.h>

#include <memory>

#include "engine/backend/sdl/frame_pacing.hpp"
#include "engine/backend/sdl/sdl_game_loop.hpp"

namespace tv {
namespace {

// As long as the frame's pacing says, woken early by an event
void Wait(const SdlGameLoop& loop) {
  if (loop.waitSeconds() > 0) SDL_WaitEventTimeout(nullptr, SleepMilliseconds(loop.waitSeconds()));
}

}  // namespace

int RunSdlGame(const SdlOptions& options, const BuildGame& buildGame) {
  auto loop = std::make_unique<SdlGameLoop>(options, buildGame);
  if (int status = loop->Start(); status >= 0) return status;
  while (loop->Frame()) Wait(*loop);
  return loop->result();
}

}  // namespace tv
