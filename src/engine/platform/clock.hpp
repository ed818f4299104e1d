// Frame clock: game time (scaled by timeScale) and real time since start (unscaled).
// Usage (compiled in tests/usage_snippets_test.cpp):
//   float dt = engine.clock.deltaTime();
//   double now = engine.clock.realTimeSinceStartup();
//   engine.clock.FollowMonotonicClock();   // a window: real time is the wall clock
//
// Advanced only by Engine::Step; logic reads it, never the wall clock. Game time is the
// sum of the frame steps it is given (a window clamps a long frame). Real time is the
// same sum until a real-time source is set (headless runs: fixed steps for both); with
// one, every frame reads it, so real time counts wall seconds also across a stalled or
// suspended frame. It never runs backwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tv {

class Clock {
 public:
  // Seconds since some fixed origin, never decreasing
  using RealTimeSource = std::function<double()>;

  float deltaTime() const { return static_cast<float>(deltaTime_); }
  // The frame's step before the time scale (not the wall time between frames)
  float unscaledDeltaTime() const { return static_cast<float>(realDeltaTime_); }
  double time() const { return time_; }
  double realTimeSinceStartup() const { return realTime_; }
  std::uint64_t frameCount() const { return frame_; }
  float timeScale = 1.0f;

  // Real time from `source` from the next frame on; an empty source goes back to the
  // summed frame steps
  void SetRealTimeSource(RealTimeSource source);
  // Real time is the platform's monotonic clock since the application started
  void FollowMonotonicClock();

  // The local date and time, "YYYY-MM-DD HH:MM" (a save's stamp): the system's, or the
  // source's once one is set (tests, play scripts)
  using DateSource = std::function<std::string()>;
  void SetDateSource(DateSource source) { dateSource_ = std::move(source); }
  std::string LocalDateTime() const;

  // Called by Engine::Step with the frame's step in real seconds
  void Advance(double frameDelta);

 private:
  double time_ = 0;
  double realTime_ = 0;
  double deltaTime_ = 0;
  double realDeltaTime_ = 0;
  std::uint64_t frame_ = 0;
  RealTimeSource realTimeSource_;
  DateSource dateSource_;
};

}  // namespace tv
