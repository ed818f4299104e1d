#include "engine/platform/clock.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

namespace tv {
namespace {

using Monotonic = std::chrono::steady_clock;

// Taken while the program starts, before main
const Monotonic::time_point applicationStart = Monotonic::now();

}  // namespace

std::string Clock::LocalDateTime() const {
  if (dateSource_) return dateSource_();
  const std::time_t now = std::time(nullptr);
  // std::localtime's result is shared, but only the main thread asks (for a save's date),
  // and it is read at once; localtime_r is POSIX only
  const std::tm* local = std::localtime(&now);
  if (!local) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
  return text;
}

void Clock::SetRealTimeSource(RealTimeSource source) { realTimeSource_ = std::move(source); }

void Clock::FollowMonotonicClock() {
  SetRealTimeSource([] { return std::chrono::duration<double>(Monotonic::now() - applicationStart).count(); });
}

void Clock::Advance(double frameDelta) {
  realDeltaTime_ = frameDelta;
  deltaTime_ = frameDelta * timeScale;
  // The max holds real time still when a source reads less: at 5.0 with a source giving 3.2, it
  // stays 5.0.
  realTime_ = realTimeSource_ ? std::max(realTime_, realTimeSource_()) : realTime_ + frameDelta;
  time_ += deltaTime_;
  ++frame_;
}

}  // namespace tv
