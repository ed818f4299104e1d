#include "engine/assets/sdl_threads.hpp"

#include <SDL2/SDL_cpuinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tv {

namespace {
std::atomic<bool> settled{false};
}  // namespace

void SettleSdlCpuFeatures() {
  // Any feature query works them all out (and the SIMD alignment with them)
  SDL_HasSSE2();
  settled.store(true, std::memory_order_release);
}

bool SdlCpuFeaturesSettled() { return settled.load(std::memory_order_acquire); }

void CheckSdlCpuFeaturesSettled(const char* thread) {
  if (SdlCpuFeaturesSettled()) return;
  std::fprintf(stderr, "tovalen: %s started before SettleSdlCpuFeatures ran\n", thread);
  std::abort();
}

}  // namespace tv
