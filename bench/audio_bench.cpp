// Main-thread cost of starting music: the frame that plays a three-minute Ogg Vorbis clip
// for the first time (the source's Play and the mixer's next Update), and the frames that
// run while a long effect decodes on the worker; on SDL's dummy audio driver, which mixes
// like a device without sounding.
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
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/backend/sdl/audio/sdl_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/log.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A stereo Ogg Vorbis of two tones, made once per length (empty without sox)
std::string OggOfSeconds(int seconds) {
  static std::map<int, std::string> made;
  if (auto it = made.find(seconds); it != made.end()) return it->second;
  fs::path file = fs::temp_directory_path() /
                  ("tovalen-audio-bench-" + std::to_string(getpid()) + "-" + std::to_string(seconds) + ".ogg");
  std::string command = "sox -q -n -r 44100 -c 2 '" + file.string() + "' synth " + std::to_string(seconds) +
                        " sine 220 sine 330 2>/dev/null";
  return made[seconds] = std::system(command.c_str()) == 0 ? file.string() : std::string();
}

std::string LongOgg() { return OggOfSeconds(180); }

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

// The frame's mixer calls while a long effect decodes on the worker: each frame restarts
// a short music clip (decoded already) and runs the mixer's Update. SDL_mixer's decoders held
// its audio lock for a whole decode, and the frame's calls waited behind it; max_ms is the
// longest of the frames, the decode started just before the first.
void BM_FramesDuringALongDecode(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string file = OggOfSeconds(90);
  const std::string shortFile = OggOfSeconds(1);
  if (file.empty() || shortFile.empty()) {
    state.SkipWithError("sox cannot write Ogg Vorbis");
    return;
  }
  auto clip = [](const std::string& path) {
    auto c = std::make_shared<tv::AudioClip>();
    c->path = "Audio/x";
    c->filePath = path;
    return c;
  };
  auto longClip = clip(file);
  auto shortClip = clip(shortFile);
  double slowest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tv::Log log;
    log.echoToStderr = false;
    auto mixer = std::make_unique<tv::SdlMixer>(&log);
    auto engine = std::make_unique<tv::Engine>();
    engine->mixer = mixer.get();
    auto* music = engine->CreateElement("Music")->AddComponent<tv::AudioSource>();
    music->clip = shortClip;
    music->loop = true;
    music->Play();
    FinishDecoding(*mixer);
    mixer->Update();
    auto* sfx = engine->CreateElement("Sfx")->AddComponent<tv::AudioSource>();
    state.ResumeTiming();
    sfx->PlayOneShot(longClip);
    for (int frame = 0; frame < 30; ++frame) {
      Clock::time_point start = Clock::now();
      music->Play();
      mixer->Update();
      slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    state.PauseTiming();
    FinishDecoding(*mixer);
    engine.reset();
    mixer.reset();
    state.ResumeTiming();
  }
  state.counters["max_ms"] = slowest;
}
BENCHMARK(BM_FramesDuringALongDecode)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
