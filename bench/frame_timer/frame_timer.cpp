// A frame timer loaded into any SDL program with LD_PRELOAD: it notes the wall-clock time
// of every SDL_RenderPresent and, at exit, writes the present-to-present intervals'
// median, 99th percentile and longest to $FRAME_TIMER_OUT (one line of JSON).
//
//   FRAME_TIMER_OUT=frames.json LD_PRELOAD=build/release/bench/libframe_timer.so tovalen play ...
//
// Intervals that begin in the first $FRAME_TIMER_SKIP seconds after the first present
// (default 1: the start-up, which bench/first_frame.sh measures) are left out. What is
// measured is the whole frame as the player sees it, waits on locks and the CPU included.
#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

struct SDL_Renderer;

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Recorder {
  std::vector<double> presents;
  Recorder() { presents.reserve(1 << 20); }
  ~Recorder() {
    const char* out = std::getenv("FRAME_TIMER_OUT");
    if (!out || presents.size() < 2) return;
    const char* skipText = std::getenv("FRAME_TIMER_SKIP");
    const double skip = skipText ? std::atof(skipText) : 1.0;
    std::vector<double> gaps;
    for (std::size_t i = 1; i < presents.size(); ++i) {
      if (presents[i - 1] - presents[0] >= skip) gaps.push_back((presents[i] - presents[i - 1]) * 1000);
    }
    if (gaps.empty()) return;
    std::sort(gaps.begin(), gaps.end());
    auto at = [&](double q) { return gaps[std::min(gaps.size() - 1, static_cast<std::size_t>(q * static_cast<double>(gaps.size())))]; };
    if (std::FILE* f = std::fopen(out, "w")) {
      std::fprintf(f, "{\"frames\": %zu, \"p50_ms\": %.3f, \"p99_ms\": %.3f, \"max_ms\": %.3f}\n", gaps.size(), at(0.5),
                   at(0.99), gaps.back());
      std::fclose(f);
    }
  }
};

Recorder recorder;

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  next(renderer);
  recorder.presents.push_back(Now());
}
