// A frame timer loaded into any SDL program with LD_PRELOAD: it notes the wall-clock time
// of every SDL_RenderPresent and of every frame, and at exit writes the median, 99th
// percentile and longest of each to $FRAME_TIMER_OUT (one line of JSON):
//   present   present to present: what the player sees, idle sleeps between frames included
//             (a loop that draws only what changed presents seldom while idle)
//   frame     a frame's work by the wall clock: from its first SDL_PollEvent to the wait
//             after it (SDL_WaitEventTimeout, SDL_Delay) or the next frame's first poll after
//             a present; waits on locks and for the CPU are in it, sleeps between frames not
//   main_sync each fsync / fdatasync the main thread (the one that polls) waited for inside
//             a frame that ended (count 0 when none), and "other_syncs": how many other
//             threads made
//
//   FRAME_TIMER_OUT=frames.json LD_PRELOAD=build/release/bench/libframe_timer.so tovalen play ...
//
// Intervals that begin in the first $FRAME_TIMER_SKIP seconds after the first present
// (default 1: the start-up, which bench/first_frame.sh measures) are left out. What is
// measured is the whole frame as the player sees it, waits on locks and the CPU included.
#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;
union SDL_Event;

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Series {
  std::vector<double> start, length;  // seconds
  Series() {
    start.reserve(1 << 20);
    length.reserve(1 << 20);
  }
  void Add(double at, double seconds) {
    start.push_back(at);
    length.push_back(seconds);
  }
  // "name": {...} over the entries that begin `skip` seconds after `from`
  std::string Json(const char* name, double from, double skip) const {
    std::vector<double> ms;
    for (std::size_t i = 0; i < start.size(); ++i) {
      if (start[i] - from >= skip) ms.push_back(length[i] * 1000);
    }
    if (ms.empty()) return "";
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))]; };
    char text[256];
    std::snprintf(text, sizeof text, "\"%s\": {\"count\": %zu, \"p50_ms\": %.3f, \"p99_ms\": %.3f, \"max_ms\": %.3f}", name,
                  ms.size(), at(0.5), at(0.99), ms.back());
    return text;
  }
};

struct Recorder {
  Series presents, frames, mainSyncs;
  std::atomic<long> otherSyncs{0};
  std::atomic<bool> mainKnown{false};
  pthread_t mainThread{};
  double firstPresent = -1, lastPresent = -1;
  double frameStart = 0;
  bool inFrame = false, presented = false;

  bool OnMainThread() const { return mainKnown.load() && pthread_equal(pthread_self(), mainThread); }
  // The main thread's syncs of the frame under way: they count once the frame ends (the
  // store's last checkpoint at exit follows the last frame's poll, in no frame)
  std::vector<std::pair<double, double>> frameSyncs;
  void Sync(double at, double seconds) {
    if (!OnMainThread()) {
      ++otherSyncs;
    } else if (inFrame) {
      frameSyncs.emplace_back(at, seconds);
    }
  }
  void EndFrame(double now) {
    frames.Add(frameStart, now - frameStart);
    for (const auto& [at, seconds] : frameSyncs) mainSyncs.Add(at, seconds);
    frameSyncs.clear();
  }

  void Poll() {
    if (!mainKnown.load()) {
      mainThread = pthread_self();
      mainKnown.store(true);
    }
    const double now = Now();
    if (inFrame && !presented) return;
    if (inFrame) EndFrame(now);
    inFrame = true;
    presented = false;
    frameStart = now;
  }
  void Wait() {
    if (inFrame) EndFrame(Now());
    inFrame = false;
  }
  void Present() {
    const double now = Now();
    if (firstPresent < 0) firstPresent = now;
    if (lastPresent >= 0) presents.Add(lastPresent, now - lastPresent);
    lastPresent = now;
    presented = true;
  }
  ~Recorder() {
    const char* out = std::getenv("FRAME_TIMER_OUT");
    if (!out || firstPresent < 0) return;
    const char* skipText = std::getenv("FRAME_TIMER_SKIP");
    const double skip = skipText ? std::atof(skipText) : 1.0;
    std::string a = presents.Json("present", firstPresent, skip);
    std::string b = frames.Json("frame", firstPresent, skip);
    if (a.empty() || b.empty()) return;
    std::string c = mainSyncs.Json("main_sync", firstPresent, skip);
    if (c.empty()) c = "\"main_sync\": {\"count\": 0}";
    if (std::FILE* f = std::fopen(out, "w")) {
      std::fprintf(f, "{%s, %s, %s, \"other_syncs\": %ld}\n", a.c_str(), b.c_str(), c.c_str(), otherSyncs.load());
      std::fclose(f);
    }
  }
};

Recorder recorder;

}  // namespace

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  next(renderer);
  recorder.Present();
}

extern "C" int SDL_PollEvent(SDL_Event* event) {
  static auto next = Next<int (*)(SDL_Event*)>("SDL_PollEvent");
  recorder.Poll();
  return next(event);
}

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
  static auto next = Next<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
  recorder.Wait();
  return next(event, timeout);
}

extern "C" void SDL_Delay(unsigned ms) {
  static auto next = Next<void (*)(unsigned)>("SDL_Delay");
  recorder.Wait();
  next(ms);
}

// The disk syncs: the store's commits wait for them
static int TimedSync(int (*next)(int), int fd) {
  const double start = Now();
  const int result = next(fd);
  recorder.Sync(start, Now() - start);
  return result;
}

extern "C" int fsync(int fd) {
  static auto next = Next<int (*)(int)>("fsync");
  return TimedSync(next, fd);
}

extern "C" int fdatasync(int fd) {
  static auto next = Next<int (*)(int)>("fdatasync");
  return TimedSync(next, fd);
}
