/*
 * Checks how long an idle loop may sleep: until the earliest waiting routine is due, and no longer
 * than a given cap. The fixture starts routines on one component and compares IdleSleepSeconds
 * with the time they have left. The last test covers the conversion to whole milliseconds.
 */
#include "engine/backend/sdl/window/frame_pacing.hpp"

#include <gtest/gtest.h>

#include "support/headless_fixture.hpp"

namespace tv {
namespace {

class Waiter : public Component {
 public:
  Routine Wait(float game, float real) {
    // A zero skips that wait, so one routine can wait on either clock alone.
    if (game > 0) co_await WaitForSeconds{game};
    if (real > 0) co_await WaitForRealSeconds{real};
  }
  Routine EveryFrame() {
    for (;;) co_await WaitFrame{};
  }
};

class FramePacing : public testing::EngineFixture {
 protected:
  Waiter* waiter = engine.CreateElement("W")->AddComponent<Waiter>();
};

TEST_F(FramePacing, NothingWaitingSleepsTheMaximum) {
  EXPECT_EQ(IdleSleepSeconds(engine.routines(), engine.clock, 0.5), 0.5);
}

TEST_F(FramePacing, SleepsUntilTheEarliestWait) {
  waiter->StartRoutine(waiter->Wait(0.2f, 0));
  EXPECT_NEAR(IdleSleepSeconds(engine.routines(), engine.clock, 0.5), 0.2, 1e-6);
  waiter->StartRoutine(waiter->Wait(0, 0.1f));
  EXPECT_NEAR(IdleSleepSeconds(engine.routines(), engine.clock, 0.5), 0.1, 1e-6);
  // The real-time wait has 0.1 - 0.05 = 0.05 s left and is still the earliest.
  Step(3);  // 0.05 s later
  EXPECT_NEAR(IdleSleepSeconds(engine.routines(), engine.clock, 0.5), 0.05, 1e-6);
}

TEST_F(FramePacing, GameTimeWaitsFollowTheTimeScale) {
  waiter->StartRoutine(waiter->Wait(0.2f, 0));
  engine.clock.timeScale = 0.5f;
  // At half speed 0.2 game seconds take 0.2 / 0.5 = 0.4 real seconds.
  EXPECT_NEAR(IdleSleepSeconds(engine.routines(), engine.clock, 1.0), 0.4, 1e-6);
  engine.clock.timeScale = 0;  // paused: only the cap wakes the loop
  EXPECT_EQ(IdleSleepSeconds(engine.routines(), engine.clock, 1.0), 1.0);
}

TEST_F(FramePacing, AFrameWaitMeansNoSleep) {
  waiter->StartRoutine(waiter->EveryFrame());
  EXPECT_EQ(IdleSleepSeconds(engine.routines(), engine.clock, 0.5), 0);
}

TEST(FramePacingMs, RoundsUp) {
  EXPECT_EQ(SleepMilliseconds(0), 0);
  EXPECT_EQ(SleepMilliseconds(-1), 0);
  // 10.1 ms becomes 11, since 10 would wake the loop before the wait is due.
  EXPECT_EQ(SleepMilliseconds(0.0101), 11);
  EXPECT_EQ(SleepMilliseconds(0.5), 500);
}

}  // namespace
}  // namespace tv
