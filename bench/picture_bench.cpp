// The main thread's part of the frame that first draws a new picture (a background of
// the demo, 1920 x 1080 JPEG): decoded there and uploaded (cold), or decoded ahead by
// the PicturePreloader on its worker thread and only handed over and uploaded there
// (preloaded, what the story does for the next line's pictures).
//
//   build/<dir>/bench/picture_bench [--benchmark_repetitions=5]
//
// Both upload into SDL's software renderer, the window's renderer without a GPU. The
// ratio preloaded / cold is how much of a picture change the preloader takes off the frame.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/image_header.hpp"
#include "engine/assets/picture_preloader.hpp"
#include "engine/assets/texture.hpp"
#include "engine/backend/sdl/render/texture_cache.hpp"

namespace {

const std::string Picture = std::string(TOVALEN_SOURCE_DIR) + "/content/resources/Backgrounds/03_rainy_night_street.jpg";

struct Rig {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  int w = 0, h = 0;
  Rig() { tv::ReadImageSize(Picture, &w, &h); }
  ~Rig() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
};

void BM_FirstDrawCold(benchmark::State& state) {
  Rig rig;
  std::uint64_t frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto texture = tv::Texture::Deferred(Picture, "bg", rig.w, rig.h);
    tv::TextureCache cache(rig.renderer);
    state.ResumeTiming();
    benchmark::DoNotOptimize(cache.Get(texture, ++frame));
  }
}
BENCHMARK(BM_FirstDrawCold)->Unit(benchmark::kMillisecond);

void BM_FirstDrawPreloaded(benchmark::State& state) {
  Rig rig;
  tv::PicturePreloader preloader;
  std::uint64_t frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto texture = tv::Texture::Deferred(Picture, "bg", rig.w, rig.h);
    tv::TextureCache cache(rig.renderer);
    preloader.Request({texture});
    // The line before shows for a while: the worker is done by the change
    while (preloader.Collect() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
    benchmark::DoNotOptimize(cache.Get(texture, ++frame));
  }
}
BENCHMARK(BM_FirstDrawPreloaded)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
