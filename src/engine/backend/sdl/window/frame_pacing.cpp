/*
 * Turns the scheduler's earliest wake-up into real seconds to sleep, then into whole milliseconds.
 */
#include "engine/backend/sdl/window/frame_pacing.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

double IdleSleepSeconds(const RoutineScheduler& routines, const Clock& clock, double maxSleep) {
  double gameDeadline = 0, realDeadline = 0;
  bool nextFrame = false;
  if (!routines.NextWake(&gameDeadline, &realDeadline, &nextFrame)) return maxSleep;
  if (nextFrame) return 0;
  double sleep = maxSleep;
  if (gameDeadline < 1e299 && clock.timeScale > 0) {
    // 1 game second left at timeScale 2 is 0.5 real seconds.
    sleep = std::min(sleep, (gameDeadline - clock.time()) / clock.timeScale);
  }
  if (realDeadline < 1e299) sleep = std::min(sleep, realDeadline - clock.realTimeSinceStartup());
  // An overdue deadline gives a negative difference.
  return std::max(0.0, sleep);
}

int SleepMilliseconds(double seconds) {
  // Written negated so NaN also returns 0.
  if (!(seconds > 0)) return 0;
  // Capped before the cast, which would overflow int on huge waits.
  return static_cast<int>(std::min(std::ceil(seconds * 1000.0), 1e7));
}

}  // namespace tv
