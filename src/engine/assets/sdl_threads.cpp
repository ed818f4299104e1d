#include "engine/assets/sdl_threads.hpp"

#include <SDL2/SDL_cpuinfo.h>

namespace tv {

void SettleSdlCpuFeatures() {
  // Any feature query works them all out (and the SIMD alignment with them)
  SDL_HasSSE2();
}

}  // namespace tv
