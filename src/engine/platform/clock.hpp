// Frame clock: game time (scaled by timeScale) and real time since start (unscaled).
//
//   float dt = engine.clock.deltaTime();
//   double now = engine.clock.realTimeSinceStartup();
//
// Advanced only by Engine::Step; logic reads it, never the wall clock.
#pragma once

#include <cstdint>

namespace tv {

class Clock {
 public:
  float deltaTime() const { return static_cast<float>(deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(realDeltaTime_); }
  double time() const { return time_; }
  double realTimeSinceStartup() const { return realTime_; }
  std::uint64_t frameCount() const { return frame_; }
  float timeScale = 1.0f;

  // Called by Engine::Step with the real seconds since the last frame
  void Advance(double realDelta) {
    realDeltaTime_ = realDelta;
    deltaTime_ = realDelta * timeScale;
    realTime_ += realDelta;
    time_ += deltaTime_;
    ++frame_;
  }

 private:
  double time_ = 0;
  double realTime_ = 0;
  double deltaTime_ = 0;
  double realDeltaTime_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace tv
