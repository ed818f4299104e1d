/*
 * Runs frames until one returns false, then returns the loop's result.
 */
#include "engine/platform/common/sleeping_loop.hpp"

#include <SDL2/SDL.h>

namespace tv::platform {

int RunSleepingLoop(MainLoop& loop) {
  while (loop.Frame()) {
    // A null event leaves the waking event queued.
    if (int wait = loop.waitMilliseconds(); wait > 0) SDL_WaitEventTimeout(nullptr, wait);
  }
  return loop.result();
}

}  // namespace tv::platform
