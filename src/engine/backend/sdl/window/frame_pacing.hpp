// When the SDL loop may sleep: a frame is only worth running when input arrived, the
// picture changed, or a routine's wait is over. This computes how long nothing is due.
//
//   double s = tv::IdleSleepSeconds(engine.routines(), engine.clock, 0.5);
//   if (s > 0) SDL_WaitEventTimeout(nullptr, tv::SleepMilliseconds(s));
//
// Pure: reads the scheduler's next wake-up and the engine clock only.
#pragma once

#include "engine/platform/clock.hpp"
#include "engine/routine/scheduler.hpp"

namespace tv {

// 0 when a routine waits for the next frame; the time to the earliest timed wait
// (game-time waits converted by the time scale; a stopped clock never wakes them);
// maxSleep when nothing waits or the wait is longer
double IdleSleepSeconds(const RoutineScheduler& routines, const Clock& clock, double maxSleep);

// Whole milliseconds, rounded up so the deadline has passed on waking
int SleepMilliseconds(double seconds);

}  // namespace tv
