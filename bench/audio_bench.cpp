// Main-thread cost of starting music: the frame that plays a three-minute Ogg Vorbis clip
// for the first time (the source's Play and the mixer's next Update), on SDL's dummy audio
// driver, which mixes like a device without sounding.
//
//   build/<dir>/bench/audio_bench
//
// The clip is made with sox (skipped without it). Each iteration uses a fresh mixer, so
// nothing is decoded beforehand; the decode itself is left out of the time where it runs
// off the main thread. The counter max_ms is the slowest iteration.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/backend/sdl/sdl_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/log.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string LongOgg() {
  static const std::string path = [] {
    fs::path file = fs::temp_directory_path() / ("tovalen-audio-bench-" + std::to_string(getpid()) + ".ogg");
    std::string command = "sox -q -n -r 44100 -c 2 '" + file.string() + "' synth 180 sine 220 sine 330 2>/dev/null";
    return std::system(command.c_str()) == 0 ? file.string() : std::string();
  }();
  return path;
}

template <class M>
void FinishDecoding(M& mixer) {
  if constexpr (requires { mixer.FinishDecoding(); }) mixer.FinishDecoding();
}

void BM_StartThreeMinuteOgg(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string file = LongOgg();
  if (file.empty()) {
    state.SkipWithError("sox cannot write Ogg Vorbis");
    return;
  }
  auto clip = std::make_shared<tv::AudioClip>();
  clip->path = "Audio/long";
  clip->filePath = file;
  clip->lengthSeconds = 180;
  double slowest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The mixer outlives the engine (its sources report their removal)
    tv::Log log;
    log.echoToStderr = false;
    auto mixer = std::make_unique<tv::SdlMixer>(&log);
    auto engine = std::make_unique<tv::Engine>();
    engine->mixer = mixer.get();
    auto* music = engine->CreateElement("Music")->AddComponent<tv::AudioSource>();
    music->clip = clip;
    music->loop = true;
    state.ResumeTiming();
    Clock::time_point start = Clock::now();
    music->Play();
    mixer->Update();
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    state.PauseTiming();
    FinishDecoding(*mixer);
    mixer->Update();
    engine.reset();
    mixer.reset();
    state.ResumeTiming();
  }
  state.counters["max_ms"] = slowest;
}
BENCHMARK(BM_StartThreeMinuteOgg)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
